/*
 * Lists the scanners SANE knows, reads the settings they offer and acquires one picture. Each
 * public call holds a session, which takes the process lock and starts the library, and opens the
 * device inside it where one is needed. Settings gives option values as texts, and Scan turns such
 * texts back into SANE values before it starts the device. The frame is gathered whole in memory
 * and only then converted to a QImage. Failures come back as false, an empty list, or the error
 * text of the result.
 */
#include "editing/SaneScannerSource.h"

#include <QCoreApplication>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

std::mutex &SessionLock()
{
    static std::mutex lock;
    return lock;
}

// One SANE session: the library started on entry and stopped on exit.
class SaneSession {
public:
    // FLock is declared before FStarted and therefore initialised first, so sane_init already runs
    // under the lock. On the way out the destructor body calls sane_exit before the members are
    // destroyed, so the lock is released last.
    SaneSession() : FLock(SessionLock()), FStarted(sane_init(nullptr, nullptr) == SANE_STATUS_GOOD) {}
    ~SaneSession()
    {
        if (FStarted)
            sane_exit();
    }
    SaneSession(const SaneSession &) = delete;
    SaneSession &operator=(const SaneSession &) = delete;
    bool Started() const { return FStarted; }

private:
    std::lock_guard<std::mutex> FLock;
    bool FStarted;
};

// Declare it after the SaneSession of the same scope: locals are destroyed in reverse order, so
// the device is closed before sane_exit. The handle may be used only while Status is
// SANE_STATUS_GOOD, and only then is it closed.
class OpenDevice {
public:
    explicit OpenDevice(const QString &name) { FStatus = sane_open(name.toUtf8().constData(), &FHandle); }
    ~OpenDevice()
    {
        if (FStatus == SANE_STATUS_GOOD)
            sane_close(FHandle);
    }
    OpenDevice(const OpenDevice &) = delete;
    OpenDevice &operator=(const OpenDevice &) = delete;
    SANE_Status Status() const { return FStatus; }
    SANE_Handle Handle() const { return FHandle; }

private:
    SANE_Handle FHandle = nullptr;
    SANE_Status FStatus;
};

// Settings lists the options in this order and leaves out those a device does not have.
const char *const OfferedSettings[] = {SANE_NAME_SCAN_MODE, SANE_NAME_SCAN_RESOLUTION, SANE_NAME_SCAN_SOURCE};

QString StatusText(SANE_Status status)
{
    return QString::fromUtf8(sane_strstatus(status));
}

// Option 0 holds the number of options, itself included, so the search runs from 1 to count - 1.
// The result is -1 for an unknown name and also for an option that is inactive or not settable
// now, so callers need a single test. Setting one option can activate or deactivate others, which
// is why Scan looks up each index just before using it.
int OptionIndex(SANE_Handle handle, const char *name)
{
    SANE_Int count = 0;
    if (sane_control_option(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return -1;
    for (int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor *option = sane_get_option_descriptor(handle, i);
        if (option && option->name && std::strcmp(option->name, name) == 0)
            return SANE_OPTION_IS_ACTIVE(option->cap) && SANE_OPTION_IS_SETTABLE(option->cap) ? i : -1;
    }
    return -1;
}

// Fixed-point words carry 16 fraction bits: 19660800 is 300 * 65536 and gives 300. Current values
// and choices both pass through here, so equal numbers give equal texts and Choices can compare
// them.
QString NumberText(const SANE_Option_Descriptor *option, SANE_Word word)
{
    return option->type == SANE_TYPE_FIXED ? QString::number(SANE_UNFIX(word)) : QString::number(word);
}

QString CurrentValue(SANE_Handle handle, int index, const SANE_Option_Descriptor *option)
{
    // The buffer has room for at least one SANE_Word, so the memcpy below stays in bounds, and the
    // extra zero byte ends a string that fills the whole option size.
    std::vector<char> value(std::max<size_t>(size_t(option->size), sizeof(SANE_Word)) + 1, 0);
    if (sane_control_option(handle, index, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD)
        return {};
    if (option->type == SANE_TYPE_STRING)
        return QString::fromUtf8(value.data());
    SANE_Word word;
    std::memcpy(&word, value.data(), sizeof word);
    return NumberText(option, word);
}

QStringList Choices(const SANE_Option_Descriptor *option, const QString &current)
{
    QStringList choices;
    if (option->constraint_type == SANE_CONSTRAINT_STRING_LIST) {
        for (const SANE_String_Const *item = option->constraint.string_list; *item; ++item)
            choices << QString::fromUtf8(*item);
    } else if (option->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        // The first entry of a SANE word list is its length: 3, 75, 150, 300 gives the choices 75,
        // 150 and 300.
        for (int i = 1; i <= option->constraint.word_list[0]; ++i)
            choices << NumberText(option, option->constraint.word_list[i]);
    } else if (option->constraint_type == SANE_CONSTRAINT_RANGE) {
        // A range offers the usual resolutions it holds.
        const SANE_Range *range = option->constraint.range;
        const bool fixed = option->type == SANE_TYPE_FIXED;
        // Fixed-point bounds are converted first, so that they compare with plain dpi numbers. A
        // range of 50 to 600 offers 75, 100, 150, 200, 300 and 600.
        const double low = fixed ? SANE_UNFIX(range->min) : range->min;
        const double high = fixed ? SANE_UNFIX(range->max) : range->max;
        for (int dpi : {75, 100, 150, 200, 300, 600, 1200, 2400})
            if (dpi >= low && dpi <= high)
                choices << QString::number(dpi);
    }
    // A value in force that is not among the choices, such as 240 dpi within a range, is put first
    // so that it can be kept. For an option without a constraint it is the only choice; if it
    // cannot be read either, the list stays empty and Settings drops the option.
    if (!current.isEmpty() && !choices.contains(current))
        choices.prepend(current);
    return choices;
}

SANE_Status SetValue(SANE_Handle handle, int index, const QString &text)
{
    const SANE_Option_Descriptor *option = sane_get_option_descriptor(handle, index);
    if (option->type == SANE_TYPE_STRING) {
        std::vector<char> value(size_t(option->size) + 1, 0);
        const QByteArray utf8 = text.toUtf8();
        // At most size - 1 bytes go into the zeroed buffer, so the text stays terminated: with a
        // size of 8, seven bytes are kept.
        std::memcpy(value.data(), utf8.constData(), std::min<size_t>(size_t(utf8.size()), size_t(option->size) - 1));
        return sane_control_option(handle, index, SANE_ACTION_SET_VALUE, value.data(), nullptr);
    }
    if (option->type != SANE_TYPE_INT && option->type != SANE_TYPE_FIXED)
        return SANE_STATUS_UNSUPPORTED;
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok)
        return SANE_STATUS_INVAL;
    // The text 300 becomes 19660800 for a fixed-point option and 300 for an integer one, where
    // 150.6 would be rounded to 151.
    SANE_Word word = option->type == SANE_TYPE_FIXED ? SANE_FIX(number) : SANE_Word(qRound(number));
    return sane_control_option(handle, index, SANE_ACTION_SET_VALUE, &word, nullptr);
}

// The frame's bytes as a picture; 16-bit samples keep their high byte.
QImage FrameImage(const SANE_Parameters &parameters, const QByteArray &bytes, QString *error)
{
    const int perLine = parameters.bytes_per_line;
    const int width = parameters.pixels_per_line;
    // The height comes from the bytes received, because SANE may report the line count as -1 when
    // the device does not know it beforehand. An incomplete last line is dropped: 1000 bytes at
    // 300 per line make 3 lines.
    const int lines = perLine > 0 ? int(bytes.size() / perLine) : 0;
    const bool gray = parameters.format == SANE_FRAME_GRAY;
    if (width <= 0 || lines <= 0) {
        *error = QCoreApplication::translate("TfrmVorelAddPictureFromDevice", "The scanner delivered no image.");
        return {};
    }
    // Accepted are gray with 1, 8 or 16 bits and RGB with 8 or 16 bits per sample. The
    // single-colour frames of three-pass scanners end here.
    if ((!gray && parameters.format != SANE_FRAME_RGB) || (parameters.depth != 1 && parameters.depth != 8 && parameters.depth != 16)
        || (!gray && parameters.depth == 1)) {
        *error = QCoreApplication::translate("TfrmVorelAddPictureFromDevice", "The scanner's image format is not supported.");
        return {};
    }
    const int channels = gray ? 1 : 3;
    QImage image(width, lines, gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    for (int y = 0; y < lines; ++y) {
        // Input rows are found by bytes_per_line and not by width, as the device may pad them;
        // scanLine does the same for the padded rows of QImage.
        const auto *in = reinterpret_cast<const uchar *>(bytes.constData()) + qsizetype(y) * perLine;
        uchar *out = image.scanLine(y);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                const int sample = x * channels + c;
                uchar value;
                // The leftmost pixel is the highest bit: sample 10 is tested with 0x20 in byte 1.
                if (parameters.depth == 1)
                    value = (in[sample / 8] & (0x80 >> (sample % 8))) ? 0 : 255; // a set bit is black
                else if (parameters.depth == 16) {
                    // SANE delivers 16-bit samples in the machine's byte order, so the shift finds
                    // the high byte on any platform: 0xABCD becomes 0xAB. The memcpy avoids an
                    // unaligned read.
                    quint16 wide;
                    std::memcpy(&wide, in + sample * 2, 2);
                    value = uchar(wide >> 8);
                } else
                    value = in[sample];
                out[sample] = value;
            }
    }
    return image;
}

}

bool SaneScannerSource::Available()
{
    const SaneSession session;
    return session.Started();
}

QList<ScannerDevice> SaneScannerSource::Devices()
{
    const SaneSession session;
    QList<ScannerDevice> devices;
    const SANE_Device **list = nullptr;
    // SANE_FALSE asks for network scanners as well as local ones. The list belongs to SANE and
    // ends with a null pointer, so its texts are copied while the session is still open.
    if (!session.Started() || sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list)
        return devices;
    for (; *list; ++list)
        devices << ScannerDevice{QString::fromUtf8((*list)->name), QString::fromUtf8((*list)->vendor),
                                 QString::fromUtf8((*list)->model)};
    return devices;
}

QList<ScannerSetting> SaneScannerSource::Settings(const QString &device)
{
    const SaneSession session;
    QList<ScannerSetting> settings;
    if (!session.Started())
        return settings;
    const OpenDevice open(device);
    if (open.Status() != SANE_STATUS_GOOD)
        return settings;
    for (const char *name : OfferedSettings) {
        const int index = OptionIndex(open.Handle(), name);
        if (index < 0)
            continue;
        const SANE_Option_Descriptor *option = sane_get_option_descriptor(open.Handle(), index);
        const QString current = CurrentValue(open.Handle(), index, option);
        const QStringList choices = Choices(option, current);
        if (!choices.isEmpty())
            settings << ScannerSetting{QString::fromUtf8(name), QString::fromUtf8(option->title), choices, current};
    }
    return settings;
}

ScanResult SaneScannerSource::Scan(const QString &device, const ScannerSettings &settings,
                                   const std::atomic_bool &cancel)
{
    ScanResult result;
    const SaneSession session;
    if (!session.Started()) {
        result.error = QCoreApplication::translate("TfrmVorelAddPictureFromDevice", "No scanner found.");
        return result;
    }
    const OpenDevice open(device);
    if (open.Status() != SANE_STATUS_GOOD) {
        result.error = StatusText(open.Status());
        return result;
    }
    // Values are set in the order of their names, as QMap iterates by key. An option that is
    // missing or inactive is skipped, but a value the device refuses ends the call before anything
    // is scanned.
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        const int index = OptionIndex(open.Handle(), it.key().toUtf8().constData());
        if (index < 0)
            continue;
        const SANE_Status status = SetValue(open.Handle(), index, it.value());
        if (status != SANE_STATUS_GOOD) {
            result.error = StatusText(status);
            return result;
        }
    }
    // The parameters are read after sane_start, because before it SANE gives only an estimate of
    // the frame.
    SANE_Status status = sane_start(open.Handle());
    SANE_Parameters parameters{};
    if (status == SANE_STATUS_GOOD)
        status = sane_get_parameters(open.Handle(), &parameters);
    QByteArray bytes;
    std::vector<SANE_Byte> buffer(64 * 1024);
    while (status == SANE_STATUS_GOOD) {
        // Tested before each read, so a cancel takes effect once the read in progress returns; the
        // bytes gathered so far are discarded.
        if (cancel) {
            sane_cancel(open.Handle());
            result.cancelled = true;
            return result;
        }
        SANE_Int length = 0;
        status = sane_read(open.Handle(), buffer.data(), SANE_Int(buffer.size()), &length);
        // A read may deliver less than the buffer holds, so only length bytes are kept.
        if (status == SANE_STATUS_GOOD)
            bytes.append(reinterpret_cast<const char *>(buffer.data()), length);
    }
    // One frame per acquisition: the device is stopped after the first.
    sane_cancel(open.Handle());
    // SANE_STATUS_EOF is the regular end of a frame. A failed start or parameter query also
    // arrives here, as the loop was then never entered.
    if (status != SANE_STATUS_EOF) {
        result.cancelled = status == SANE_STATUS_CANCELLED;
        if (!result.cancelled)
            result.error = StatusText(status);
        return result;
    }
    result.image = FrameImage(parameters, bytes, &result.error);
    return result;
}
