#pragma once

class CString;
class CTextureHandler;

// While one lives, a texture whose last user lets go stays loaded; when the
// last delay ends, those not taken again meanwhile go. A screen that builds
// many rows, each showing all its sprites and then hiding some, opens one so
// that the hidden sprites' files are not read again for every row.
class CTextureReleaseDelay
{
public:
    CTextureReleaseDelay();
    ~CTextureReleaseDelay();
    CTextureReleaseDelay(const CTextureReleaseDelay&) = delete;
    CTextureReleaseDelay& operator=(const CTextureReleaseDelay&) = delete;

    // Asked for a texture's last release: true while a delay keeps its
    // reference, to be released when the last delay ends.
    static bool Keep(CTextureHandler& handler, const CString& fileName);
    // A handler that goes drops what the delays keep of it.
    static void Forget(const CTextureHandler& handler);
};
