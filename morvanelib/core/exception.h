#pragma once

#include "morvanelib/core/string.h"

// Failures of files, devices, sockets, threads and clocks that the caller
// cannot test for beforehand. Throwers pass their own __FILE__ and __LINE__;
// the subclasses exist only so that handlers can tell the failures apart.
class CException
{
public:
    CException(int line, const CString& file, CString description);
    virtual ~CException() = default;

    virtual CString GetText() const;

    int GetLine() const { return m_line; }
    const CString& GetFile() const { return m_file; }
    const CString& GetDescription() const { return m_description; }

private:
    int m_line;
    CString m_file;
    CString m_description;
};

class CFileException : public CException
{
public:
    using CException::CException;
};

class CClockException : public CException
{
public:
    using CException::CException;
};

class CThreadException : public CException
{
public:
    using CException::CException;
};

// A socket failure of the large-file link: "TCP Error: " + the system's
// error code + what was being done.
class CTcpException : public CException
{
public:
    using CException::CException;
    CTcpException(int line, const CString& file, int code, const char* doing);

    int GetCode() const { return m_code; }

private:
    int m_code = 0;
};

class CChoiceException : public CException
{
public:
    using CException::CException;
};

class CDatabaseException : public CException
{
public:
    using CException::CException;
};

class CSoundException : public CException
{
public:
    using CException::CException;
};
