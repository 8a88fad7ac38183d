/*
 * Gives tests of ImageQueue a temporary image directory, a host that records what the queue asks
 * for, and ready-made bitmap files. The queue calls the host through ImageQueueHost; the host
 * answers from its public fields, which a test sets beforehand, and writes readings, messages and
 * clock clicks into lists the test compares. SetUp makes the directory and gives the host its
 * pointer back to the queue, which it needs to name the scan being read. Tests write scans first,
 * drive the queue, then look at the lists and the files on disk.
 */
#pragma once

#include "common/QtTestSupport.h"

#include "workflow/ImageQueue.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <ostream>

// A recording host over a temporary chart image directory: every reading, message and clock action of
// the queue is written down as a line.
class RecordingQueueHost : public ImageQueueHost {
public:
    QString directory;
    QueueOptions options;
    bool changePending = false;
    bool imageCurrent = false;
    bool dialShown = false;
    bool rangeShown = false;
    // Set by the fixture's SetUp, because the host is built before the queue; while it is null a
    // reading is logged as "read empty".
    ImageQueue* queue = nullptr;
    QStringList log;      // "read <name>", "read empty", "clock", ...
    QStringList messages; // the texts shown

    QString chartImageDirectory() override { return directory; }
    QueueOptions queueOptions() override { return options; }
    bool accountChangePending() override { return changePending; }
    void setImageCurrent(bool current) override { imageCurrent = current; }
    void resetCalibration() override {}
    void clearFaultSelections() override {}
    void closeRearView() override {}
    void clearChartModified() override {}
    void readSelectedImage() override {
        log << (imageCurrent && queue ? QStringLiteral("read ") + queue->currentName() : QStringLiteral("read empty"));
    }
    bool clockDialShown() override { return dialShown; }
    bool clockOrRangeShown() override { return dialShown || rangeShown; }
    // Flips the same two flags as clockClick but leaves no line in the log, so a test can tell the
    // two calls apart.
    void toggleClockFlags() override {
        dialShown = !dialShown;
        rangeShown = !rangeShown;
    }
    void clockClick() override {
        dialShown = !dialShown;
        rangeShown = !rangeShown;
        log << QStringLiteral("clock");
    }
    void eraseActivityMarker() override {}
    void clearDrawingState() override {}
    void showMessage(const QString& text) override { messages << text; }
    void buttonsChanged() override {}
};

class QueueFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_tmp.isValid());
        m_host.directory = m_tmp.filePath(QStringLiteral("Scans"));
        ASSERT_TRUE(QDir().mkpath(m_host.directory));
        m_host.queue = &m_queue;
    }

    // A blank 1-bit scan of the usual size (1445 x 1461, 268886 bytes), padded or cut to `size` when given.
    static QByteArray scanBytes(qint64 size = 0) {
        const int width = 1445;
        // Padded files start from a shorter picture so that every row is still there.
        const int height = size > 0 ? 1440 : 1461;
        // Bitmap rows are padded to whole 4-byte words: (1445 + 31) / 32 = 46 words, or 184 bytes.
        // With 1461 rows that makes 62 + 184 * 1461 = 268886 bytes.
        const int rowSize = (width + 31) / 32 * 4;
        QByteArray data(62 + rowSize * height, '\0');
        char* p = data.data();
        p[0] = 'B';
        p[1] = 'M';
        qToLittleEndian<quint32>(static_cast<quint32>(data.size()), p + 2);
        // The pixels start after the 14-byte file header, the 40-byte info header and two palette
        // entries of 4 bytes each.
        qToLittleEndian<quint32>(62, p + 10);
        qToLittleEndian<quint32>(40, p + 14);
        qToLittleEndian<qint32>(width, p + 18);
        qToLittleEndian<qint32>(height, p + 22);
        qToLittleEndian<quint16>(1, p + 26);
        qToLittleEndian<quint16>(1, p + 28);
        qToLittleEndian<quint32>(0x00FFFFFF, p + 58); // palette: black, white
        if (size > 0) {
            // The 1440-row picture takes 265022 bytes; a larger size adds zeros behind the last
            // row, a smaller one cuts rows off.
            data.resize(size, '\0');
        }
        return data;
    }

    // A failed ASSERT here ends only this helper; the calling test is marked as failed but runs
    // on.
    void writeFile(const QString& name, const QByteArray& data) {
        QFile f(QDir(m_host.directory).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(data), data.size());
    }
    void writeScans(const QStringList& names) {
        const QByteArray data = scanBytes();
        for (const QString& n : names) {
            writeFile(n, data);
        }
    }
    // Without an argument it lists the image directory itself. Names come sorted, so a test can
    // compare the whole list, and a folder that doesn't exist gives an empty one.
    QStringList filesIn(const QString& sub = QString()) const {
        QDir d(QDir(m_host.directory).filePath(sub));
        return d.entryList(QDir::Files, QDir::Name);
    }
    // The last line of the log whatever its kind, so it is "clock" when a clock click came after
    // the last reading.
    QString lastRead() const { return m_host.log.isEmpty() ? QString() : m_host.log.last(); }

    QTemporaryDir m_tmp;
    // Must stay above m_queue, which is built with a reference to it: the host is then there first
    // and is destroyed last.
    RecordingQueueHost m_host;
    ImageQueue m_queue{m_host};
};
