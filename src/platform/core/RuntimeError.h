#pragma once
#include <QString>
#include <exception>
#include <string>

// A run-time error as the program's procedures raise and report it: a number
// and a description. Database failures carry the engine's own message and its
// result code, so a caller can tell a locked file from a broken constraint.
class RuntimeError : public std::exception {
public:
    RuntimeError(int number, QString description, int engineCode = 0);
    explicit RuntimeError(int number);  // standard description for the number

    int number() const { return number_; }
    const QString& description() const { return description_; }
    // The engine's extended result code; 0 when the error is not the engine's.
    int engineCode() const { return engineCode_; }
    // Its primary code (the low byte), one of the EngineErr values.
    int primaryEngineCode() const { return engineCode_ & 0xFF; }
    const char* what() const noexcept override { return what_.c_str(); }

    static QString standardDescription(int number);

private:
    int number_;
    QString description_;
    int engineCode_;
    std::string what_;
};

// Every error number the program raises.
namespace Err {
constexpr int InvalidProcedureCall = 5;
constexpr int Overflow = 6;
constexpr int TypeMismatch = 13;
constexpr int FileNotFound = 53;
constexpr int DeviceIO = 57;
constexpr int PathFileAccess = 75;
constexpr int ObjectNotSet = 91;  // also: the drink database is not open
constexpr int InvalidUseOfNull = 94;
constexpr int DuplicateKey = 457;
constexpr int PrinterError = 482;
constexpr int InvalidKey = 1001;
constexpr int UpdateWithoutAddNew = 3020;
constexpr int NoCurrentRecord = 3021;
constexpr int Database = 3146;  // any engine failure; the description is the engine's
constexpr int BadXml = 3147;     // a drink document that cannot be read or stored
constexpr int ItemNotFound = 3265;
constexpr int UrlRead = 35761;
constexpr int Cancelled = 32755;
}  // namespace Err

// The engine's primary result codes that callers tell apart.
namespace EngineErr {
constexpr int Busy = 5;          // another connection holds the file
constexpr int Locked = 6;
constexpr int ReadOnly = 8;
constexpr int IoErr = 10;
constexpr int Corrupt = 11;
constexpr int CantOpen = 14;
constexpr int Constraint = 19;
constexpr int NotADatabase = 26;  // a wrong password, or not a database at all
}  // namespace EngineErr
