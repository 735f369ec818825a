#pragma once

// A file system of a few kilobytes that tests fill to the last byte: a tmpfs
// mounted on a temporary folder. Mounting needs privileges the test may not have;
// then mounted() is false and the test skips with the reason.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

class CSmallFileSystem
{
public:
    explicit CSmallFileSystem(int kilobytes)
    {
        const QByteArray options = QByteArray("size=") + QByteArray::number(kilobytes) + "k";
        if (::mount("tmpfs", QFile::encodeName(mFolder.path()).constData(), "tmpfs", 0,
                    options.constData()) == 0)
            mMounted = true;
        else
            mReason = QStringLiteral("cannot mount a tmpfs: %1")
                          .arg(QString::fromLocal8Bit(strerror(errno)));
    }
    ~CSmallFileSystem()
    {
        if (mMounted)
            ::umount2(QFile::encodeName(mFolder.path()).constData(), MNT_DETACH);
    }
    CSmallFileSystem(const CSmallFileSystem&) = delete;
    CSmallFileSystem& operator=(const CSmallFileSystem&) = delete;

    bool mounted() const { return mMounted; }
    std::string reason() const { return mReason.toStdString(); }
    QString filePath(const QString& name) const { return mFolder.filePath(name); }

    // Mounted again read-only, so that every write fails with EROFS.
    bool MakeReadOnly()
    {
        return mMounted && ::mount(nullptr, QFile::encodeName(mFolder.path()).constData(), nullptr,
                                   MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    // Takes every free byte, so that the next write fails with ENOSPC.
    void Fill()
    {
        QFile filler(filePath(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(512, 'x');
        while (filler.write(block) > 0)
        {
        }
        while (filler.write(block.constData(), 1) > 0)
        {
        }
    }

private:
    QTemporaryDir mFolder;
    bool mMounted = false;
    QString mReason;
};
