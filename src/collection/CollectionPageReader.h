#pragma once

#include <QObject>
#include <QString>

#include <optional>

class AsyncDatabaseTask;
struct CollectionPageRead;
struct CollectionPageRequest;

// Reads pages of the main query on a connection of its own in a worker
// thread and waits for them with the event loop turning: the window paints
// and its timers run meanwhile, input waits until the page is there. A read
// started while another waits supersedes it: the older one returns nothing.
class CollectionPageReader : public QObject {
    Q_OBJECT
public:
    explicit CollectionPageReader(QObject *parent = nullptr);

    // The page, or nothing when a newer read superseded this one or the
    // program is ending; raises EError when the read failed.
    std::optional<CollectionPageRead> Read(const QString &databasePath, const CollectionPageRequest &request);

private:
    AsyncDatabaseTask *FTask;
    quint64 FLatest = 0;
};
