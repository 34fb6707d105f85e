#pragma once

#include <QString>

// How the app names a page that failed, in the reader's words, and whether trying again can
// help.
struct PageFailure
{
    QString title;
    QString cause;
    bool retryHelps = true;
};

namespace pageFailures {
// Whether an error code of a failed load means that no answer came from the site: no
// network, a name not resolved, a connection refused, reset, closed or timed out, an empty
// response. Chromium's net errors are negative; a positive code is the HTTP status the
// site answered with.
bool isMissingNetwork(int errorCode);
// Whether the failure is the site's own answer, shown as it came.
bool isSiteAnswer(int errorCode);
// Whether the load was stopped (by the reader, or by a new load): nothing to show.
bool isAborted(int errorCode);
// Any other failure: the app's own page for it.
PageFailure describe(int errorCode);
// The site sent the page to another site, which the app does not show.
PageFailure sentElsewhere();
// No answer from the site: the page comes by itself once the network is back.
PageFailure missingNetwork();
}
