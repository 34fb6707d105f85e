#pragma once

class QObject;
class QQuickWebEngineProfile;

// The browser's profile on disk, in the app's data folder, so cookies and storage last
// across runs like a phone browser's; requests carry the reader's languages. Where the
// data folder, or the cache, takes no write, what would go there stays in memory. Pages of
// either profile reach the web only (PageReach), and ask for
// lighter pages on a metered network (SaveData).
QQuickWebEngineProfile *createLastingProfile(QObject *parent, bool keepData, bool keepCache);

// An off-the-record profile that keeps nothing, for showing kept copies of pages.
QQuickWebEngineProfile *createPassingProfile(QObject *parent);
