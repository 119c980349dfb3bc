/*
 * Counts the live delays and lists the textures, by handler and name, whose last reference they
 * hold. CTextureHandler::ReleaseTexture offers that reference to Keep, and the last delay to end
 * hands each one back to its handler. Count and list are shared by all delays, so nested ones act
 * as one.
 */
#include "morvanelib/graphics/texturereleasedelay.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/graphics/texturehandler.h"

namespace
{

using CKeptTexture = std::pair<CTextureHandler*, CString>;

int& Depth()
{
    static int depth = 0;
    return depth;
}

std::vector<CKeptTexture>& Kept()
{
    static std::vector<CKeptTexture> kept;
    return kept;
}

} // namespace

CTextureReleaseDelay::CTextureReleaseDelay()
{
    ++Depth();
}

CTextureReleaseDelay::~CTextureReleaseDelay()
{
    if (--Depth() > 0)
        return;
    std::vector<CKeptTexture> kept;
    // The depth is already 0, so Keep now refuses and the releases take effect. Swapping the list
    // out keeps the loop apart from changes to the shared one.
    kept.swap(Kept());
    for (const auto& [handler, fileName] : kept)
        handler->ReleaseTextureByName(fileName);
}

// A texture kept already holds the delay's one reference: a release of it
// finds the count at 1 again and needs no second entry.
bool CTextureReleaseDelay::Keep(CTextureHandler& handler, const CString& fileName)
{
    if (Depth() == 0)
        return false;
    const CKeptTexture entry{&handler, fileName};
    std::vector<CKeptTexture>& kept = Kept();
    if (std::find(kept.begin(), kept.end(), entry) == kept.end())
        kept.push_back(entry);
    return true;
}

void CTextureReleaseDelay::Forget(const CTextureHandler& handler)
{
    std::vector<CKeptTexture>& kept = Kept();
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [&handler](const CKeptTexture& entry) { return entry.first == &handler; }),
               kept.end());
}
