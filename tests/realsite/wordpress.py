#!/usr/bin/env python3
"""Debian's WordPress, served on the loopback for a test: its own MariaDB and Apache, each
with every file of theirs in one folder, and content made through WordPress's installer and
its REST API, in Russian (Debian ships no Kazakh translation) with Kazakh posts.

    wordpress.py start FOLDER PORT   makes and starts the site, prints its posts as JSON
    wordpress.py down FOLDER         stops Apache: the site stops answering
    wordpress.py up FOLDER           starts Apache again
    wordpress.py stop FOLDER         stops both

The site stops by itself when the process that started it ends, whatever way it ends.

Root only (the daemons' users, a mount namespace). Nothing is written outside FOLDER:
Debian's WordPress reads its site's settings from /etc/wordpress, so Apache runs in a mount
namespace of its own where FOLDER/etc-wordpress is bound over it. PHP makes no request
outside (WP_HTTP_BLOCK_EXTERNAL), and nothing listens but Apache on 127.0.0.1:PORT.
"""

import glob
import http.cookiejar
import json
import os
import subprocess
import sys
import time
import urllib.parse
import urllib.request

USER, PASSWORD = "reader", "oqyrman-2027"
CATEGORY = "Жаңалықтар"
POSTS = [
    ("Алматыда жаңа саябақ ашылды", "Қала әкімдігі жаңа саябақтың ашылғанын хабарлады."),
    ("Астанада қар көп жауды", "Жол қозғалысы бірнеше сағатқа баяулады."),
    ("Шымкентте мәдениет апталығы", "Театрлар мен мұражайлар есігін кең ашты."),
    ("Қарағандыда жаңа мектеп", "Мектеп мың оқушыға арналған."),
    ("Ақтөбеде жол жөндеу басталды", "Жұмыс күзге дейін созылады."),
    ("Павлодарда өзен жағалауы абаттандырылды", "Жағалауда велосипед жолы салынды."),
    ("Семейде кітап көрмесі", "Көрмеге елуден астам баспа қатысты."),
    ("Атырауда балық аулау маусымы", "Балықшылар жаңа маусымға дайын."),
    ("Түркістанда туристер саны өсті", "Қонақ үйлер толы."),
    ("Орал қаласында концерт", "Концерт алаңда ашық аспан астында өтті."),
    ("Көкшетауда көл тазартылды", "Еріктілер жағаны қоқыстан тазартты."),
    ("Тараздағы жаңа кітапхана", "Кітапхана күн сайын таңертеңнен түнге дейін ашық."),
]


def run(*command, **options):
    subprocess.run(command, check=True, **options)


def paths(folder):
    return {
        "db": os.path.join(folder, "db"),
        # Beside the data, which only MariaDB reads: Apache's user reaches the socket.
        "socket": os.path.join(folder, "mysql.sock"),
        "etc": os.path.join(folder, "etc-wordpress"),
        "content": os.path.join(folder, "content"),
        "apache": os.path.join(folder, "apache2.conf"),
        "logs": os.path.join(folder, "logs"),
    }


def start_database(folder):
    p = paths(folder)
    run("mariadb-install-db", "--no-defaults", "--datadir=" + p["db"], "--user=root",
        "--auth-root-authentication-method=normal", "--skip-test-db",
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.Popen(["mariadbd", "--no-defaults", "--datadir=" + p["db"], "--socket=" + p["socket"],
                      "--skip-networking", "--user=root", "--pid-file=" + os.path.join(p["db"], "pid"),
                      "--log-error=" + os.path.join(p["logs"], "mariadb.log")],
                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                     start_new_session=True)
    for _ in range(200):
        if os.path.exists(p["socket"]):
            break
        time.sleep(0.1)
    sql(folder, "CREATE DATABASE wordpress CHARACTER SET utf8mb4;"
                "CREATE USER wordpress@localhost IDENTIFIED BY 'wordpress';"
                "GRANT ALL ON wordpress.* TO wordpress@localhost;")
    os.chmod(p["socket"], 0o777)


def sql(folder, statements):
    run("mariadb", "--no-defaults", "--socket=" + paths(folder)["socket"], "-uroot", "-e", statements)


def configure(folder, port):
    p = paths(folder)
    os.makedirs(p["etc"])
    os.makedirs(p["content"])
    # The package's themes and plugins, read in place.
    for part in ("themes", "plugins"):
        os.symlink("/usr/share/wordpress/wp-content/" + part, os.path.join(p["content"], part))
    site = "http://127.0.0.1:%d" % port
    with open(os.path.join(p["etc"], "config-quorvel.php"), "w") as config:
        config.write("""<?php
define('DB_NAME', 'wordpress');
define('DB_USER', 'wordpress');
define('DB_PASSWORD', 'wordpress');
define('DB_HOST', 'localhost:%(socket)s');
define('WP_CONTENT_DIR', '%(content)s');
define('WP_HOME', '%(site)s');
define('WP_SITEURL', '%(site)s');
define('WP_HTTP_BLOCK_EXTERNAL', true);
define('DISABLE_WP_CRON', true);
define('AUTOMATIC_UPDATER_DISABLED', true);
define('WP_ENVIRONMENT_TYPE', 'local');
""" % {"socket": p["socket"], "content": p["content"], "site": site})
    module = sorted(glob.glob("/usr/lib/apache2/modules/libphp*.so"))[-1]
    modules = ["mpm_prefork", "authz_core", "dir", "mime", "rewrite", "alias", "env"]
    with open(p["apache"], "w") as conf:
        conf.write("\n".join("LoadModule %s_module /usr/lib/apache2/modules/mod_%s.so" % (m, m) for m in modules))
        conf.write("""
LoadModule php_module %(module)s
ServerName 127.0.0.1
Listen 127.0.0.1:%(port)d
PidFile %(logs)s/apache.pid
Mutex file:%(logs)s default
ErrorLog %(logs)s/error.log
LogFormat "%%h %%r %%>s" plain
CustomLog %(logs)s/access.log plain
User www-data
Group www-data
TypesConfig /etc/mime.types
DocumentRoot /usr/share/wordpress
DirectoryIndex index.php
SetEnv WORDPRESS_CONFIG quorvel
Alias /wp-content %(content)s
<FilesMatch "\\.php$">
    SetHandler application/x-httpd-php
</FilesMatch>
<Directory />
    Options FollowSymLinks
    AllowOverride None
    Require all granted
</Directory>
<Directory /usr/share/wordpress>
    RewriteEngine On
    RewriteBase /
    RewriteRule ^index\\.php$ - [L]
    RewriteCond %%{REQUEST_FILENAME} !-f
    RewriteCond %%{REQUEST_FILENAME} !-d
    RewriteRule . /index.php [L]
</Directory>
""" % {"module": module, "port": port, "logs": p["logs"], "content": p["content"]})


def apache(folder, action):
    p = paths(folder)
    # Its own mount namespace, kept by the daemon it starts: /etc/wordpress is the folder's.
    command = ["unshare", "--mount", "--propagation", "private", "sh", "-c",
               'mount --bind "$0" /etc/wordpress && exec apache2 -f "$1" -k "$2"', p["etc"], p["apache"], action]
    run(*command)
    pid = os.path.join(p["logs"], "apache.pid")
    for _ in range(100):
        if os.path.exists(pid) == (action == "start"):
            return
        time.sleep(0.1)


class Site:
    def __init__(self, port):
        self.base = "http://127.0.0.1:%d" % port
        self.cookies = http.cookiejar.CookieJar()
        self.opener = urllib.request.build_opener(urllib.request.HTTPCookieProcessor(self.cookies))
        self.nonce = None

    def request(self, path, data=None, json_body=None, headers=None):
        headers = dict(headers or {})
        if json_body is not None:
            data = json.dumps(json_body).encode()
            headers["Content-Type"] = "application/json"
        elif data is not None:
            data = urllib.parse.urlencode(data).encode()
        if self.nonce:
            headers["X-WP-Nonce"] = self.nonce
        with self.opener.open(urllib.request.Request(self.base + path, data=data, headers=headers), timeout=60) as answer:
            return answer.read().decode()

    def install(self):
        self.request("/wp-admin/install.php?step=2", {
            "weblog_title": "Quorvel", "user_name": USER, "admin_password": PASSWORD, "admin_password2": PASSWORD,
            "pw_weak": "1", "admin_email": "reader@quorvel.test", "blog_public": "0", "language": "ru_RU"})

    def log_in(self):
        self.request("/wp-login.php", headers={})  # sets the test cookie
        self.request("/wp-login.php", {"log": USER, "pwd": PASSWORD, "testcookie": "1"})
        self.nonce = self.request("/wp-admin/admin-ajax.php?action=rest-nonce").strip()

    def rest(self, route, body):
        return json.loads(self.request("/?rest_route=" + urllib.parse.quote(route), json_body=body))


def watch(folder, starter):
    """Stops the site once the process that started it is gone: the daemons it knew of,
    whose pid files may be gone with the folder by then."""
    p = paths(folder)
    known = {}
    while os.path.exists("/proc/%d" % starter):
        for name, pid in (("apache", os.path.join(p["logs"], "apache.pid")), ("db", os.path.join(p["db"], "pid"))):
            try:
                with open(pid) as f:
                    known[name] = int(f.read())
            except (OSError, ValueError):
                pass
        time.sleep(1)
    for pid in known.values():
        try:
            os.kill(pid, 15)
        except ProcessLookupError:
            pass


def start(folder, port):
    subprocess.Popen([sys.executable, os.path.abspath(__file__), "watch", folder, str(os.getppid())],
                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                     start_new_session=True)
    os.chmod(folder, 0o755)
    os.makedirs(paths(folder)["logs"])
    os.chown(paths(folder)["logs"], 0, 0)
    start_database(folder)
    configure(folder, port)
    apache(folder, "start")
    site = Site(port)
    site.install()
    # Addresses by name, each with its final slash; comments appear at once.
    sql(folder, "USE wordpress;"
                "UPDATE wp_options SET option_value='/%postname%/' WHERE option_name='permalink_structure';"
                "DELETE FROM wp_options WHERE option_name='rewrite_rules';"
                "UPDATE wp_options SET option_value='0' WHERE option_name IN ('comment_moderation', 'comment_previously_approved');")
    site.log_in()
    category = site.rest("/wp/v2/categories", {"name": CATEGORY})["id"]
    posts = []
    for title, text in POSTS:
        post = site.rest("/wp/v2/posts", {"title": title, "content": "<p>%s</p>" % text, "status": "publish",
                                          "categories": [category], "comment_status": "open"})
        posts.append({"link": post["link"], "title": title})
    # The start page: the latest posts, at /amp/.
    site.rest("/wp/v2/pages", {"title": "Соңғы жаңалықтар", "slug": "amp", "status": "publish",
                               "content": '<!-- wp:latest-posts {"postsToShow":12} /-->'})
    json.dump({"posts": posts, "user": USER, "password": PASSWORD}, sys.stdout, ensure_ascii=False)


def stop(folder):
    p = paths(folder)
    if os.path.exists(os.path.join(p["logs"], "apache.pid")):
        apache(folder, "stop")
    pid = os.path.join(p["db"], "pid")
    if os.path.exists(pid):
        with open(pid) as f:
            os.kill(int(f.read()), 15)
        for _ in range(100):
            if not os.path.exists(pid):
                break
            time.sleep(0.1)


if __name__ == "__main__":
    command, folder = sys.argv[1], sys.argv[2]
    if command == "start":
        start(folder, int(sys.argv[3]))
    elif command == "down":
        apache(folder, "stop")
    elif command == "up":
        apache(folder, "start")
    elif command == "stop":
        stop(folder)
    elif command == "watch":
        watch(folder, int(sys.argv[3]))
    else:
        sys.exit(__doc__)
