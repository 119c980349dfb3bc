#pragma once

class CString;

// Names given from outside (the command line, a data file, another machine)
// that become parts of paths: accepting only these keeps every file the
// program opens because of such a name inside the folder it is joined to.

// One name: not empty, no separator ("/" or "\"), not "." or "..".
bool IsPlainName(const CString& name);

// A path below a folder: not empty, not absolute, no ".." component;
// separators of either kind.
bool IsPathInsideFolder(const CString& path);
