#pragma once
// Base of the program's own exception classes, and the input/output failure that file
// operations raise. Each carries one message text, which callers show or log as it stands.
#include <QByteArray>
#include <QString>

#include <exception>
#include <utility>

class Exception : public std::exception {
 public:
  explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
  const QString& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return utf8_.constData(); }

 private:
  QString message_;
  QByteArray utf8_;  // what() needs bytes that live as long as the exception
};

// A file could not be opened, read, written or resized. ErrorCode is the system's errno
// (0 when the failure was a short read of a file smaller than its contents claim).
class EInOutError : public Exception {
 public:
  EInOutError(QString message, int errorCode) : Exception(std::move(message)), ErrorCode(errorCode) {}
  int ErrorCode;
};

// A file stream could not be opened for reading (EFOpenError) or created (EFCreateError).
class EStreamError : public Exception {
 public:
  using Exception::Exception;
};
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
