// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <exception>

// Errors carry a message in the user's language; the handler guard shows it.
class Exception : public std::exception {
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A statement or a connection the database refused; code is SQLite's result
// code when the database gave one.
class DatabaseError : public Exception {
public:
    explicit DatabaseError(QString message, int code = 0) : Exception(std::move(message)), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

// A text that is not a 32-bit integer.
class ConversionError : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be opened for reading.
class FileOpenError : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be created or written.
class FileCreateError : public Exception {
public:
    using Exception::Exception;
};

// A change refused, nothing written, because another window or copy of the
// program changed the same thing since the window read it.
class ChangedElsewhere : public Exception {
public:
    using Exception::Exception;
};

// The ledger's file was replaced from outside the program (a sync tool, a
// copy by rename); nothing was written, and the new file is open now.
class ReplacedFromOutside : public Exception {
public:
    using Exception::Exception;
};
