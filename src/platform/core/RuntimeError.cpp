/*
 * An exception that carries an error number, a description and an optional engine result code. Its
 * what() text is a std::string copy of the description, made when the error is constructed.
 */
#include "RuntimeError.h"

// what_ is built from the stored description_, not from the moved-from parameter. This works
// because description_ is declared before what_.
RuntimeError::RuntimeError(int number, QString description, int engineCode)
    : number_(number), description_(std::move(description)), engineCode_(engineCode),
      what_(description_.toStdString()) {}

// Delegates with the number's standard text and an engine code of 0.
RuntimeError::RuntimeError(int number) : RuntimeError(number, standardDescription(number)) {}

QString RuntimeError::standardDescription(int number) {
    switch (number) {
    case Err::InvalidProcedureCall: return QStringLiteral("Invalid procedure call or argument");
    case Err::Overflow: return QStringLiteral("Overflow");
    case Err::TypeMismatch: return QStringLiteral("Type mismatch");
    case Err::FileNotFound: return QStringLiteral("File not found");
    case Err::DeviceIO: return QStringLiteral("Device I/O error");
    case Err::PathFileAccess: return QStringLiteral("Path/File access error");
    case Err::ObjectNotSet: return QStringLiteral("Object variable or With block variable not set");
    case Err::InvalidUseOfNull: return QStringLiteral("Invalid use of Null");
    case Err::DuplicateKey: return QStringLiteral("This key is already associated with an element of this collection");
    case Err::InvalidKey: return QStringLiteral("Invalid key");
    case Err::UpdateWithoutAddNew: return QStringLiteral("Update or CancelUpdate without AddNew or Edit.");
    case Err::NoCurrentRecord: return QStringLiteral("No current record.");
    case Err::ItemNotFound: return QStringLiteral("Item not found in this collection.");
    case Err::Cancelled: return QStringLiteral("Cancel was selected.");
    // A number with no case of its own gets this generic text. Err::Database, Err::BadXml,
    // Err::PrinterError and Err::UrlRead all fall here, so callers give those their own
    // description.
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}
