#pragma once

#include <QString>
#include <exception>
#include <string>

namespace velda {

// What kind of failure an Error is: what a caller looks at to choose its
// message or its exit status. The user reads the message, never the kind.
namespace err {
enum class Kind {
    Rule,           // a business rule refused the input
    Generic,        // any other failure
    DuplicateKey,   // same primary key values
    NullInKey,      // a key column left empty
    FieldTooSmall,  // text longer than its column
    ZeroLength,     // empty text where the column refuses it
    NoRecord,       // the record asked for is gone
    FileNotFound,   // a file to open is missing
    WrongPassword,  // the database password does not open the file
    InUse,          // opened by another process
    ExclusiveInUse, // held exclusively by another process
    NotADatabase,   // the file is not a database of ours
    Damaged,        // the file's pages are damaged: only a backup brings its data back
    DiskFull,       // no room left on the disk
    Io,             // disk or file error
    External,       // an external program failed
};
using enum Kind;
} // namespace err

// The one error type of the cores: its kind, the user's Spanish message and,
// where it applies, the field the screen puts the focus on.
class Error : public std::exception {
public:
    Error(err::Kind kind, QString message, QString field = {})
        : kind_(kind), message_(std::move(message)), field_(std::move(field)), utf8_(message_.toStdString())
    {}

    static Error rule(QString message, QString field = {}) { return Error(err::Rule, std::move(message), std::move(field)); }

    err::Kind kind() const { return kind_; }
    const QString& message() const { return message_; }
    const QString& field() const { return field_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    err::Kind kind_;
    QString message_;
    QString field_;
    std::string utf8_;
};

} // namespace velda
