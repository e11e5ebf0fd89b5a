#pragma once

#include <QString>
#include <exception>
#include <optional>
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

// The one error type of the cores: its kind and the user's Spanish message. A
// refusal of one field of a record is an ErrorDeCampo.
class Error : public std::exception {
public:
    Error(err::Kind kind, QString message) : kind_(kind), message_(std::move(message)), utf8_(message_.toStdString()) {}

    static Error rule(QString message) { return Error(err::Rule, std::move(message)); }

    err::Kind kind() const { return kind_; }
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    err::Kind kind_;
    QString message_;
    std::string utf8_;
};

// A refusal of one field of a record, named by that record's own enum (a sale's, a
// fine's, ...): each screen maps the field to its control, velda-cli to its option.
template <class Campo> class ErrorDeCampo : public Error {
public:
    ErrorDeCampo(QString message, std::optional<Campo> campo, err::Kind kind = err::Rule) : Error(kind, std::move(message)), campo_(campo)
    {}
    const std::optional<Campo>& campo() const { return campo_; }

private:
    std::optional<Campo> campo_;
};
// ErrorDeCampo(mensaje, multa::Campo::Importe) is an ErrorDeCampo<multa::Campo>.
template <class Campo> ErrorDeCampo(QString, Campo) -> ErrorDeCampo<Campo>;
template <class Campo> ErrorDeCampo(QString, Campo, err::Kind) -> ErrorDeCampo<Campo>;

// The field of Campo's record that an error refuses; nullopt for any other error.
template <class Campo> std::optional<Campo> campoDe(const Error& e)
{
    const auto* f = dynamic_cast<const ErrorDeCampo<Campo>*>(&e);
    return f ? f->campo() : std::nullopt;
}

} // namespace velda
