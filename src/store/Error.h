#pragma once

#include <QString>
#include <exception>
#include <string>

namespace velda {

// Error numbers the screens and rules look at. The numbering is fixed: the
// messages and the host's files are keyed by it.
namespace err {
constexpr int Rule = 1;            // a business rule refused the input
constexpr int Generic = 3000;      // any other engine failure
constexpr int DuplicateKey = 3022; // same primary key values
constexpr int FileNotFound = 3024;
constexpr int WrongPassword = 3031;
constexpr int ExclusiveInUse = 3045; // held exclusively by another process
constexpr int NullInKey = 3058;
constexpr int FieldTooSmall = 3163; // text longer than its column
constexpr int ZeroLength = 3315;    // empty text where the column refuses it
constexpr int NotADatabase = 3343;
constexpr int InUse = 3356;    // opened by another process
constexpr int DiskFull = 3026; // no room left on the disk
constexpr int Io = 3043;       // disk or file error
constexpr int External = 7000; // an external program failed
} // namespace err

// The one error type of the cores: a number, the user's Spanish message and,
// where it applies, the field the screen puts the focus on.
class Error : public std::exception {
public:
    Error(int code, QString message, QString field = {})
        : code_(code), message_(std::move(message)), field_(std::move(field)), utf8_(message_.toStdString())
    {}

    static Error rule(QString message, QString field = {}) { return Error(err::Rule, std::move(message), std::move(field)); }

    int code() const { return code_; }
    const QString& message() const { return message_; }
    const QString& field() const { return field_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    int code_;
    QString message_;
    QString field_;
    std::string utf8_;
};

} // namespace velda
