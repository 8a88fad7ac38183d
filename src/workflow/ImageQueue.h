#pragma once

#include "view/ImageQueueHost.h"
#include "workflow/BitmapFolder.h"
#include "workflow/QueueTexts.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The queue of chart images of the account's chart image directory and the rules for moving through it:
// which files are accepted, which image is current, what Back, Next, Delete and Next and Refresh do, and
// where the files of finished charts go. No widgets: the windows call it and mirror its button states.
class ImageQueue {
public:
    static inline const QString kNonReadable = QStringLiteral("NON_READABLE");
    static inline const QString kDeleted = QStringLiteral("DELETED");
    static inline const QString kEvaluated = QStringLiteral("EVALUATED");

    // The enabled state of the chart window's queue buttons.
    struct Buttons {
        bool back = false;
        bool next = false;
        bool accept = false; // Save and Next
        bool deleteNext = false;
        bool refresh = true;
        bool operator==(const Buttons&) const = default;
    };

    // The files of finished and refused charts are moved through fileSystem.
    explicit ImageQueue(ImageQueueHost& host, WriteFileSystem& fileSystem = diskFileSystem());

    void setTexts(const QueueTexts& texts) { m_texts = texts; }
    const QueueTexts& texts() const { return m_texts; }

    // Rebuilds the queue from the directory and reads the selected image. True when the queue is usable, or
    // when an account change is pending (the empty chart is then shown).
    bool ListBitmapFiles();
    void BtnNextClick();
    void BtnBackClick();
    void BtnDeleteClick();
    void BtnRefreshClick();
    // Save and Next: the current chart's files go to "EVALUATED" and the next chart is read.
    void requestDisposal(const QString& folder);
    // Quit: empties the queue and moves the pending files.
    void quit();

    // The sort key of a file's time stamp: the packed date and time of the file system listing as text.
    static QString packedTimeKey(const QDateTime& localTime);
    // Why a file is not an accepted scan: its size, its bit depth or its file format; None when accepted.
    enum class Refusal { None, Size, Depth, Format };
    static Refusal refusalReason(const QString& path);
    static bool isAcceptedScan(const QString& path) { return refusalReason(path) == Refusal::None; }

    // Whether a right click on Next or Back may show the neighbouring image.
    bool mayShowNextImage(bool calibrated) const;
    bool mayShowPreviousImage(bool calibrated) const;
    bool rightClickNextIgnored() const;
    bool rightClickBackIgnored() const;

    const QStringList& entries() const { return m_queue; }
    int position() const { return m_pos; }
    // The selected file name, or empty.
    QString currentName() const;
    const Buttons& buttons() const { return m_buttons; }
    void setButtons(const Buttons& buttons) { m_buttons = buttons; }
    bool beforeStart() const { return m_beforeStart; }
    bool pastEnd() const { return m_pastEnd; }
    void setImageToReselect(const QString& name) { m_imageToReselect = name; }
    const QString& imageToReselect() const { return m_imageToReselect; }
    const QString& pendingFront() const { return m_pendingFront; }
    const QString& pendingRear() const { return m_pendingRear; }

private:
    int step() const;
    void prepareMove();
    bool fileExists(int index) const;
    // Where a walk from a position, a chart (one or two scans) at a time forwards (+1) or backwards (-1),
    // stopped: on the first scan still on disk (found), else on the last chart of the queue (forwards) or
    // its first (backwards).
    struct Walk {
        int pos;
        bool found;
    };
    Walk walk(int from, int direction) const;
    void setPendingPair(const QString& folder);
    void disposePending();
    void clearPending();
    void moveToNonReadable(const QString& name, Refusal why);
    void moveReporting(const QString& folder, const QString& name);
    void changeButtons(const Buttons& buttons);
    void noMoreAfterNext();

    ImageQueueHost& m_host;
    WriteFileSystem& m_fileSystem;
    QueueTexts m_texts;
    QString m_directory;
    QueueOptions m_options;
    QStringList m_queue;
    int m_pos = -1;
    Buttons m_buttons;
    bool m_beforeStart = false;
    bool m_pastEnd = false;
    QString m_imageToReselect;
    QString m_pendingFront;
    QString m_pendingRear;
    QString m_pendingFolder;
};
