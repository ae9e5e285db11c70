// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/util/TextCodec.h"

#include "core/util/Exception.h"
#include "core/util/SystemError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QByteArray kBom("\xEF\xBB\xBF");
const QByteArray kUtf16LeBom("\xFF\xFE", 2);
const QByteArray kUtf16BeBom("\xFE\xFF", 2);

bool isAscii(const QByteArray &bytes)
{
    for (const char c : bytes)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    return !utf8.hasError();
}
}

QByteArray encodeText(const QString &text)
{
    QStringEncoder big5("cp950", QStringConverter::Flag::Stateless);
    if (big5.isValid()) {
        QByteArray bytes = big5.encode(text);
        // A lossy encoding writes '?' for what it cannot hold: check by decoding back.
        // Big5 bytes that also read as UTF-8, or that begin like its mark (嚜 and
        // a character led by 0xBF), would be read back as UTF-8: such a text is
        // written as UTF-8 with its mark instead.
        if (!big5.hasError() && QStringDecoder("cp950").decode(bytes) == QString(text)
            && (isAscii(bytes) || !isUtf8(bytes)) && !bytes.startsWith(kBom))
            return bytes;
    }
    return kBom + text.toUtf8();
}

QString decodeText(const QByteArray &raw)
{
    // A file saved as UTF-16 by another editor carries its mark; its NUL bytes are not an end.
    if (raw.startsWith(kUtf16LeBom) || raw.startsWith(kUtf16BeBom)) {
        // The mark is taken off here; a U+FEFF after it is a character of the text.
        QStringDecoder utf16(raw.startsWith(kUtf16LeBom) ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
            QStringDecoder::Flag::ConvertInitialBom);
        QString text = utf16.decode(raw.mid(2));
        const qsizetype nul = text.indexOf(QChar(0));
        if (nul >= 0)
            text.truncate(nul);
        // Half a surrogate pair is no character and no save could write it:
        // shown as the replacement character, it is saved as what is shown.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            else if (text[i].isSurrogate())
                text[i] = QChar::ReplacementCharacter;
        }
        return text;
    }
    QByteArray bytes = raw;
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    // An older program wrote Big5 even when its bytes began like the mark: the
    // rest tells them apart, since Big5 text is almost never valid UTF-8.
    if (bytes.startsWith(kBom) && isUtf8(bytes.mid(kBom.size())))
        return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)
            .decode(bytes.mid(kBom.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString asUtf8 = utf8.decode(bytes);
    if (!utf8.hasError())
        return asUtf8;
    QStringDecoder big5("cp950");
    return big5.decode(bytes);
}

bool isReadableText(const QByteArray &raw)
{
    // A UTF-8 mark is itself valid UTF-8; Big5 bytes that begin like it are checked as Big5.
    if (raw.startsWith(kUtf16LeBom) || raw.startsWith(kUtf16BeBom))
        return true;
    QByteArray bytes = raw;
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    if (isUtf8(bytes))
        return true;
    QStringDecoder big5("cp950", QStringConverter::Flag::Stateless);
    const QString decoded = big5.decode(bytes);
    return !big5.hasError();
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    QString current;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines << current;
            current.clear();
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
        } else {
            current += c;
        }
        ++i;
    }
    if (!current.isEmpty())
        lines << current;
    return lines;
}

QString joinLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

namespace {
// What the system said about a file, as a sentence with what to do first.
QString fileProblem(int error)
{
    const QString own = systemErrorText(error);
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QCoreApplication::translate("Files", "磁碟空間已滿，請清出一些空間後再試一次。（%1）").arg(own);
    case EROFS:
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("Files", "檔案或它所在的資料夾是唯讀的，請檢查它們的寫入權限。（%1）")
            .arg(own);
    case EFBIG:
        return QCoreApplication::translate("Files", "檔案超過系統允許的大小。（%1）").arg(own);
    default:
        return own;
    }
}

FileCreateError writeError(const QString &path, const QString &problem)
{
    return FileCreateError(
        QCoreApplication::translate("Files", "無法寫入檔案 %1，原來的檔案保持不變。%2").arg(path, problem));
}
}

QByteArray readFileBytes(const QString &path, qint64 maxBytes)
{
    // Non-blocking, so a pipe in a file's place cannot hang the program; checked
    // on the opened file, so nothing can be swapped in after the check.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw FileOpenError(
            QCoreApplication::translate("Files", "無法開啟檔案 %1：%2").arg(path, systemErrorText(errno)));
    QFile file;
    file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw FileOpenError(
            QCoreApplication::translate("Files", "無法開啟檔案 %1：%2").arg(path, systemErrorText(errno)));
    if (!S_ISREG(st.st_mode))
        throw FileOpenError(
            QCoreApplication::translate("Files", "%1 不是一般檔案（而是資料夾、裝置或管道），沒有讀取它。").arg(path));
    // As much as the file says it holds and a byte more, not the whole bound: a
    // settings file read on every call would take megabytes each time. One that
    // grew since is read on up to the bound.
    QByteArray bytes = file.read(std::min<qint64>(st.st_size, maxBytes) + 1);
    if (bytes.size() > st.st_size && bytes.size() <= maxBytes)
        bytes += file.read(maxBytes + 1 - bytes.size());
    if (bytes.size() > maxBytes)
        throw FileOpenError(QCoreApplication::translate("Files", "檔案 %1 超過 %2 MB，不像本程式的文字檔，沒有讀取它。")
                                .arg(path)
                                .arg(maxBytes / (1024 * 1024)));
    if (file.error() != QFileDevice::NoError)
        throw FileOpenError(
            QCoreApplication::translate("Files", "無法讀取檔案 %1：%2").arg(path, systemErrorText(EIO)));
    return bytes;
}

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    // A link would carry the write to a file outside the data folder.
    const QFileInfo target(path);
    if (target.isSymLink())
        throw writeError(path,
            QCoreApplication::translate(
                "Files", "它是符號連結，為免寫到別處的檔案，本程式不經由連結寫入；請把連結換成一般檔案。"));
    if (target.exists() && !target.isFile())
        throw writeError(path, QCoreApplication::translate("Files", "它不是一般檔案（而是資料夾、裝置或管道）。"));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw writeError(path, fileProblem(errno));
    // Qt gives a new file the umask's mode; a file already there keeps its own.
    if (!target.exists() && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const int error = errno;
        file.cancelWriting();
        throw writeError(path, fileProblem(error ? error : EIO));
    }
    // Qt 6.4 renames the temporary file into place even when its buffered bytes
    // failed to reach it at commit (a full disk): flush and sync them first, and
    // let the temporary file go when anything is missing.
    errno = 0;
    bool written = file.write(bytes) == bytes.size() && file.flush();
    int error = errno;
    if (written && ::fsync(file.handle()) != 0) {
        written = false;
        error = errno;
    }
    if (!written || file.size() != bytes.size()) {
        file.cancelWriting();
        throw writeError(path, fileProblem(error ? error : EIO));
    }
    if (!file.commit())
        throw writeError(path, fileProblem(errno));
}
