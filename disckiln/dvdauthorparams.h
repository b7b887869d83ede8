#pragma once

// The description of one authoring job: what to make (a DVD folder, an ISO image or
// discs), the volume label, the folders to work in, the write settings and the burner.
// The shell fills it, the authoring frame and the burner read it; the frame writes only
// the write speed. Text fields are UTF-8 with a terminating zero inside the field.

#include <QCoreApplication>
#include <QString>

#include <cstdint>
#include <cstring>

class Disckiln;

struct DVDAUTHORPARAMS
{
    enum Kind : int32_t { KindDVDFolder = 1, KindIsoImage = 2, KindDisc = 3 };
    enum : int32_t { WriteSpeedMax = 0xFFFF };
    static constexpr int TextFieldSize = 257;

    int32_t kind;                //!< a Kind
    char label[TextFieldSize];   //!< volume label of the disc or image
    char tempDir[TextFieldSize]; //!< per-run temporary folder
    char workDVD[TextFieldSize]; //!< kinds 2 and 3: the folder dvdauthor writes to, the source
    char target[TextFieldSize];  //!< kind 1: the output folder; kind 2: the ISO file
    int32_t writeSpeed;          //!< engine speed value; WriteSpeedMax; 0 = none chosen
    uint8_t strictMedia;         //!< 1 for kinds 2 and 3
    uint8_t padding[3];
    int32_t writerIndex; //!< engine writer number of the chosen drive
    int32_t discType;    //!< 1 = dual layer chosen
    int32_t copies;      //!< discs to write for kind 3
    Disckiln *burner;    //!< writes the image or the discs
};

namespace DvdAuthorParams {

//! A zero-filled record.
inline DVDAUTHORPARAMS emptyRecord()
{
    DVDAUTHORPARAMS record;
    std::memset(&record, 0, sizeof(record));
    return record;
}

//! Stores `text` in a text field. Text that does not fit is refused with the reason in
//! `error` and the field is left as it was: a cut path could name another folder.
inline bool setText(char (&field)[DVDAUTHORPARAMS::TextFieldSize],
                    const QString &text,
                    QString *error = nullptr)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() >= DVDAUTHORPARAMS::TextFieldSize || bytes.contains('\0')) {
        if (error)
            *error = QCoreApplication::translate("DVDAUTHORPARAMS",
                                                 "\"%1\" is too long: at most %2 bytes fit.")
                         .arg(text)
                         .arg(DVDAUTHORPARAMS::TextFieldSize - 1);
        return false;
    }
    std::memset(field, 0, DVDAUTHORPARAMS::TextFieldSize);
    std::memcpy(field, bytes.constData(), size_t(bytes.size()));
    return true;
}

//! The text of a field; a field without its terminating zero reads as empty.
inline QString text(const char (&field)[DVDAUTHORPARAMS::TextFieldSize])
{
    const void *end = std::memchr(field, '\0', DVDAUTHORPARAMS::TextFieldSize);
    if (!end)
        return QString();
    return QString::fromUtf8(field, int(static_cast<const char *>(end) - field));
}

//! Sets the kind, and the strict-media flag that goes with it.
inline void setKind(DVDAUTHORPARAMS &record, DVDAUTHORPARAMS::Kind kind)
{
    record.kind = kind;
    record.strictMedia = kind == DVDAUTHORPARAMS::KindDVDFolder ? 0 : 1;
}

//! Sets the number of copies; at least one disc is written.
inline void setCopies(DVDAUTHORPARAMS &record, int copies)
{
    record.copies = copies < 1 ? 1 : copies;
}

} // namespace DvdAuthorParams
