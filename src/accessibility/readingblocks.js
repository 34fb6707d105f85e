// The page as a reader's caret meets it: its blocks in order, each with what it is (a
// heading and its level, a picture's alt text, a list and its items, a table and its rows, a
// quote, text), where its links lie, where it is shown and its language. Runs in the app's
// own world, set up once a document; read(true) gives nothing while the page has not changed
// since the last read: in its nodes, in its size, or as a picture comes.
globalThis.quorvelReading = globalThis.quorvelReading || (() => {
    const skipped = new Set(['SCRIPT', 'STYLE', 'NOSCRIPT', 'TEMPLATE', 'SVG', 'HEAD', 'IFRAME']);
    const state = {changed: true, elements: []};
    const changed = () => { state.changed = true; };
    new MutationObserver(changed).observe(document, {childList: true, subtree: true, characterData: true, attributes: true});
    addEventListener('resize', changed);
    document.addEventListener('load', changed, true);

    const hidden = element => {
        if (element.getAttribute('aria-hidden') === 'true' || element.hidden)
            return true;
        const style = getComputedStyle(element);
        return style.display === 'none' || style.visibility === 'hidden';
    };

    function read() {
        const blocks = [];
        const elements = [];
        let line = null;
        const open = (kind, element, extra) => {
            flush();
            line = Object.assign({kind, text: '', links: []}, extra || {});
            elements.push(element);
        };
        const flush = () => {
            if (line !== null && line.text.trim() !== '') {
                const lead = line.text.length - line.text.trimStart().length;
                line.text = line.text.trim();
                line.links = line.links
                    .map(link => ({start: link.start - lead, end: Math.min(link.end - lead, line.text.length), href: link.href}))
                    .filter(link => link.end > link.start);
                blocks.push(line);
            } else if (line !== null) {
                elements.pop();
            }
            line = null;
        };
        const add = (text, element) => {
            if (line === null)
                open('text', element);
            text = text.replace(/\s+/g, ' ');
            if (line.text === '' || line.text.endsWith(' '))
                text = text.replace(/^ /, '');
            line.text += text;
        };
        const marker = (kind, element, extra) => {
            open(kind, element, extra);
            blocks.push(line);  // a line of the app's words alone
            line = null;
        };

        const walk = (node, block) => {
            if (node.nodeType === Node.TEXT_NODE) {
                add(node.data, block);
                return;
            }
            if (node.nodeType !== Node.ELEMENT_NODE || skipped.has(node.tagName.toUpperCase()) || hidden(node))
                return;
            const tag = node.tagName.toUpperCase();
            const display = getComputedStyle(node).display;
            if (tag === 'BR') {
                flush();
                return;
            }
            if (tag === 'IMG' || node.getAttribute('role') === 'img') {
                const alt = (node.getAttribute('alt') || node.getAttribute('aria-label') || '').trim();
                if (alt !== '') {
                    open('image', node);
                    line.text = alt;
                    flush();
                }
                return;
            }
            const heading = /^H([1-6])$/.exec(tag);
            if (heading || node.getAttribute('role') === 'heading') {
                open('heading', node, {level: heading ? Number(heading[1]) : Number(node.getAttribute('aria-level') || 2)});
                node.childNodes.forEach(child => walk(child, node));
                flush();
                return;
            }
            if (tag === 'UL' || tag === 'OL') {
                marker('list', node, {count: Array.from(node.children).filter(item => item.tagName === 'LI' && !hidden(item)).length});
            } else if (tag === 'TABLE') {
                const rows = Array.from(node.rows).filter(row => !hidden(row));
                marker('table', node, {rows: rows.length, columns: Math.max(0, ...rows.map(row => row.cells.length))});
                rows.forEach(row => {
                    open('row', row);
                    Array.from(row.cells).forEach((cell, i) => {
                        if (i > 0)
                            add(', ', row);
                        cell.childNodes.forEach(child => walk(child, row));
                    });
                    flush();
                });
                return;
            } else if (tag === 'BLOCKQUOTE') {
                marker('quote', node);
            }
            const isBlock = display !== 'inline' && display !== 'inline-block' && display !== 'contents' || tag === 'LI';
            if (isBlock) {
                flush();
                open(tag === 'LI' ? 'item' : 'text', node);
            }
            const link = tag === 'A' && node.hasAttribute('href');
            if (link && line === null)
                open('text', block);
            const begin = link ? line.text.length : 0;
            node.childNodes.forEach(child => walk(child, isBlock ? node : block));
            if (link && line !== null) {
                const start = line.text[begin] === ' ' ? begin + 1 : begin;
                line.links.push({start, end: line.text.trimEnd().length, href: node.href});
            }
            if (isBlock)
                flush();
        };
        if (document.body)
            walk(document.body, document.body);
        flush();
        // Each block's place in CSS pixels from the document's top left, and its language.
        blocks.forEach((block, i) => {
            const box = elements[i].getBoundingClientRect();
            block.place = [box.left + scrollX, box.top + scrollY, box.width, box.height];
            const tagged = elements[i].closest('[lang]');
            block.lang = tagged ? tagged.getAttribute('lang').trim() : '';
        });
        state.elements = elements;
        state.changed = false;
        return {blocks};
    }

    return {
        read: onlyIfChanged => (onlyIfChanged && !state.changed ? null : read()),
        // Brings a block into view, where it lies out of it.
        show: index => {
            const element = state.elements[index];
            if (element && element.isConnected)
                element.scrollIntoView({block: 'nearest'});
        },
    };
})();
