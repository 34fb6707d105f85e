#pragma once

#include "fixtureserver.h"

#include <QUrlQuery>

// Where tests/fixtures/typing.html's field lies in the page's view, as the page last
// reported it: its top and bottom, the view's height, and whether it has the focus.
struct FieldReport
{
    int top = 0, bottom = 0, view = 0;
    bool focused = false;
};

inline FieldReport lastFieldReport(const FixtureServer &server)
{
    const QUrlQuery query(server.lastReport());
    return {query.queryItemValue("top").toInt(), query.queryItemValue("bottom").toInt(),
            query.queryItemValue("view").toInt(), query.queryItemValue("focused") == "true"};
}
