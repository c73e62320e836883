#pragma once
#include <QString>
#include <exception>
#include <string>

// A run-time error as the program's procedures raise and report it: a number
// and a description. Database failures carry the engine's own message.
class RuntimeError : public std::exception {
public:
    RuntimeError(int number, QString description);
    explicit RuntimeError(int number);  // standard description for the number

    int number() const { return number_; }
    const QString& description() const { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

    static QString standardDescription(int number);

private:
    int number_;
    QString description_;
    std::string what_;
};

namespace Err {
constexpr int InvalidProcedureCall = 5;
constexpr int Overflow = 6;
constexpr int TypeMismatch = 13;
constexpr int FileNotFound = 53;
constexpr int InvalidUseOfNull = 94;
constexpr int DuplicateKey = 457;
constexpr int InvalidKey = 1001;
constexpr int NoCurrentRecord = 3021;
constexpr int Database = 3146;  // any engine failure; the description is the engine's
constexpr int UrlRead = 35761;
constexpr int Cancelled = 32755;
}  // namespace Err
