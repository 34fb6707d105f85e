// The page's document as kept: each stylesheet of the page's own that can be read written
// in (its imports too), so the copy waits on no network for its look. A url() in a sheet
// is made absolute, as it resolves against the sheet's address, not the copy's.
(() => {
    const absolute = (text, base) => text.replace(/url\(\s*(["']?)((?:\\.|(?!\1\s*\)).)*)\1\s*\)/g, (whole, quote, address) => {
        try {
            return 'url("' + new URL(address.replace(/\\(.)/g, '$1'), base).href.replace(/["\\]/g, '\\$&') + '")';
        } catch (e) {
            return whole;
        }
    });
    // Throws for a sheet of another origin, whose rules cannot be read.
    const rulesOf = sheet => Array.from(sheet.cssRules, rule => {
        if (rule instanceof CSSImportRule && rule.styleSheet) {
            try {
                const media = rule.media.mediaText;
                const inner = rulesOf(rule.styleSheet);
                return media ? '@media ' + media + ' {\n' + inner + '\n}' : inner;
            } catch (e) {}
        }
        return absolute(rule.cssText, sheet.href);
    }).join('\n');

    // Copied into a document of no window's, where nothing copied loads or runs.
    const inert = document.implementation.createHTMLDocument('');
    const copy = inert.importNode(document.documentElement, true);
    const links = document.querySelectorAll('link');
    const copied = copy.querySelectorAll('link');
    links.forEach((link, i) => {
        const sheet = link.sheet;
        if (!sheet || sheet.disabled || !/(^|\s)stylesheet(\s|$)/i.test(link.rel))
            return;
        let text;
        try {
            text = rulesOf(sheet);
        } catch (e) {
            return;
        }
        const style = inert.createElement('style');
        if (link.hasAttribute('media'))
            style.setAttribute('media', link.getAttribute('media'));
        // A sheet's text never closes its element early.
        style.textContent = text.replace(/<\/(style)/gi, '<\\/$1');
        copied[i].replaceWith(style);
    });
    return (document.doctype ? '<!doctype html>' : '') + copy.outerHTML;
})()
