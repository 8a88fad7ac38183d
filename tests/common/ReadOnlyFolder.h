#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Makes a folder refuse new files for as long as it lives: read-only permissions, and for root (whom
// permissions do not stop) the immutable attribute. works() says whether the folder really refuses.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : m_path(path) {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
        if (geteuid() == 0) {
            setImmutable(true);
        }
        const QString probe = QDir(path).filePath(QStringLiteral(".probe"));
        QFile file(probe);
        m_works = !file.open(QIODevice::WriteOnly);
        if (!m_works) {
            file.close();
            file.remove();
        }
    }
    ~ReadOnlyFolder() {
        if (m_immutable) {
            setImmutable(false);
        }
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    bool works() const { return m_works; }

private:
    void setImmutable(bool on) {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) {
            return;
        }
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0) {
                m_immutable = on;
            }
        }
        ::close(fd);
    }

    QString m_path;
    bool m_works = false;
    bool m_immutable = false;
};
