#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// The running program's end of the one-instance channel: a later start of the
// program on the same archive hands its files over here instead of opening
// the archive itself. Anything that connects is untrusted: a message is a
// length-prefixed JSON list of texts, at most maxMessage bytes, and only
// absolute paths of existing regular files pass on.
class InstanceServer : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 maxMessage = 1 << 20;
    static constexpr int readTimeoutMs = 5000;

    explicit InstanceServer(QObject* parent = nullptr);
    ~InstanceServer() override;

    // The channel name of this user and archive root.
    static QString socketName(const QString& archiveRoot);

    // Takes over `name`: a socket left by a program that died is removed
    // first, which only the holder of the instance lock may do.
    bool listen(const QString& name);
    QString errorString() const;

    // The frame a message travels in: a 4-byte big-endian length, then the
    // UTF-8 JSON list.
    static QByteArray frame(const QStringList& files);

Q_SIGNALS:
    // The usable files of one message, in its order; never empty.
    void filesReceived(const QStringList& files);
    // A message without files: the sender wants the main window shown.
    void raiseRequested();

private:
    void accept();
    void readFrom(QLocalSocket* socket);
    void handle(const QByteArray& payload);

    QLocalServer* m_server;
};
