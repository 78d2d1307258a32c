/*
 * Listens on a local socket named per user and archive, and turns each incoming frame into a
 * signal. accept() wires each new connection to readFrom() and a read timeout. readFrom() waits
 * until the 4-byte length and the whole payload are buffered, acknowledges with one byte and
 * passes the payload to handle(). handle() parses a JSON array: an empty array asks for the window
 * to be raised, and otherwise absolute paths of existing files are emitted.
 */
#include "app/InstanceServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

#include <unistd.h>

namespace {
constexpr char kAck = 'K';
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent), m_server(new QLocalServer(this))
{
    // UserAccessOption restricts connections to the current user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::accept);
}

InstanceServer::~InstanceServer() = default;

QString InstanceServer::socketName(const QString& archiveRoot)
{
    // The same root reached by another spelling is the same archive.
    const QString canonical = QFileInfo(archiveRoot).canonicalFilePath();
    // canonicalFilePath is empty when the root does not exist, so the cleaned absolute path is
    // hashed instead.
    const QString path = canonical.isEmpty() ? QDir::cleanPath(QDir(archiveRoot).absolutePath()) : canonical;
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex();
    // The user id and 16 hex digits of the SHA-256 path digest keep different users and archives
    // on separate names, with no path characters in the name.
    return QStringLiteral("kirimat-%1-%2").arg(::getuid()).arg(QString::fromLatin1(digest.left(16)));
}

bool InstanceServer::listen(const QString& name)
{
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

QString InstanceServer::errorString() const { return m_server->errorString(); }

QByteArray InstanceServer::frame(const QStringList& files)
{
    const QByteArray payload = QJsonDocument(QJsonArray::fromStringList(files)).toJson(QJsonDocument::Compact);
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), out.data());
    return out + payload;
}

void InstanceServer::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // A sender that never finishes its message is let go.
        QTimer::singleShot(readTimeoutMs, socket, [socket] { socket->abort(); });
        // Bytes already buffered when the connection is taken are handled at once rather than
        // waiting for another readyRead.
        readFrom(socket);
    }
}

void InstanceServer::readFrom(QLocalSocket* socket)
{
    if (socket->bytesAvailable() < 4)
        return;
    char head[4];
    // peek leaves the header in the buffer, so an incomplete message is parsed again from the
    // start on the next readyRead.
    socket->peek(head, 4);
    const qint64 size = qFromBigEndian<quint32>(head);
    // The length is checked before any wait for the payload, so a huge claimed size aborts instead
    // of letting the buffer grow toward it.
    if (size > maxMessage) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < 4 + size)
        return;
    socket->read(4);
    const QByteArray payload = socket->read(size);
    // The acknowledgement is sent before parsing, so the sender gets "K" even when the payload
    // later proves unusable.
    socket->write(QByteArray(1, kAck));
    socket->flush();
    socket->disconnectFromServer();
    handle(payload);
}

void InstanceServer::handle(const QByteArray& payload)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return;
    const QJsonArray list = doc.array();
    if (list.isEmpty()) {
        Q_EMIT raiseRequested();
        return;
    }
    QStringList files;
    for (const QJsonValue& v : list) {
        const QString path = v.toString();
        // Non-string entries, relative paths and paths containing NUL are skipped. Of the rest,
        // only existing files are kept, cleaned and in message order.
        if (!v.isString() || !QDir::isAbsolutePath(path) || path.contains(QChar(0)))
            continue;
        if (QFileInfo(path).isFile())
            files.append(QDir::cleanPath(path));
    }
    // When every entry is rejected, nothing is emitted at all, not even raiseRequested.
    if (!files.isEmpty())
        Q_EMIT filesReceived(files);
}
