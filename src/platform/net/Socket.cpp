#include "Socket.h"

#include <QRegularExpression>

Socket::Socket(QObject* parent) : QObject(parent) {
    timeout_.setSingleShot(true);
    // Only the first line is wanted: keep little of the reply, and drop what follows it.
    socket_.setReadBufferSize(4096);
    connect(&socket_, &QTcpSocket::readyRead, this, [this] {
        readFirstLine();
        finishIfAnswered();
    });
    connect(&socket_, &QTcpSocket::connected, this, &Socket::Connect);
    connect(&socket_, &QTcpSocket::bytesWritten, this, [this](qint64 n) {
        unwritten_ -= n;
        finishIfAnswered();
    });
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this] {
        // A server may answer and close at once: what came before the close counts.
        readFirstLine();
        finishIfAnswered();
        if (sending_) fail(socket_.errorString());
    });
    connect(&timeout_, &QTimer::timeout, this, [this] { fail(QStringLiteral("No answer came in time")); });
}

Socket::~Socket() {
    sending_ = false;
    socket_.abort();
}

void Socket::connectTo(const QString& remoteHost, int remotePort, int timeoutMs) {
    sending_ = false;
    socket_.abort();
    unwritten_ = 0;
    line_.clear();
    headBytes_ = 0;
    inInterim_ = false;
    answered_ = false;
    sending_ = true;
    timeout_.start(timeoutMs);
    socket_.connectToHost(remoteHost, quint16(remotePort));
}

void Socket::sendData(const QByteArray& bytes) {
    unwritten_ += bytes.size();
    socket_.write(bytes);
}

void Socket::close() {
    sending_ = false;
    timeout_.stop();
    socket_.close();
}

bool Socket::isConnected() const { return socket_.state() == QAbstractSocket::ConnectedState; }

bool Socket::isIdle() const { return !sending_ && socket_.state() == QAbstractSocket::UnconnectedState; }

void Socket::readFirstLine() {
    while (!answered_ && socket_.bytesAvailable() > 0) {
        char c = 0;
        if (!socket_.getChar(&c)) break;
        if (c == '\n') {
            if (line_.endsWith('\r')) line_.chop(1);
            endLine();
            continue;
        }
        // A line ending in CR LF may be as long as one ending in LF.
        if (line_.size() >= FirstLineMax + (line_.size() == FirstLineMax && c == '\r' ? 1 : 0)) {
            fail(QStringLiteral("A line of the answer is longer than %1 bytes").arg(FirstLineMax));
            return;
        }
        if (++headBytes_ > HeadMax) {
            fail(QStringLiteral("The answer's interim replies are longer than %1 bytes").arg(HeadMax));
            return;
        }
        line_.append(c);
    }
    if (answered_) socket_.skip(socket_.bytesAvailable());
}

void Socket::endLine() {
    static const QRegularExpression interim(QStringLiteral(R"(^HTTP/\d+\.\d+ +1\d\d(?: |$))"));
    if (inInterim_) {
        // Its header lines end at an empty one; the next status line follows.
        if (line_.isEmpty()) inInterim_ = false;
    } else if (interim.match(QString::fromLatin1(line_)).hasMatch()) {
        // "100 Continue" and its kind come before the status that decides.
        inInterim_ = true;
    } else {
        answered_ = true;
        return;
    }
    line_.clear();
}

void Socket::finishIfAnswered() {
    if (!sending_ || !answered_ || unwritten_ > 0) return;
    sending_ = false;
    timeout_.stop();
    emit Answered(line_);
}

void Socket::fail(const QString& reason) {
    timeout_.stop();
    if (!sending_) return;  // a close after the answer is no failure
    sending_ = false;
    socket_.abort();
    const QByteArray said = line_.trimmed();
    // The reason first; what the peer said before it went, after.
    emit Failed(said.isEmpty() ? reason : reason + QStringLiteral(" (it answered \"%1\")").arg(QString::fromLatin1(said)));
}
