#include "source/app/kovgraphics.h"

#include "morvanelib/graphics/standinobjecttype.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/render/provinceobjects.h"

namespace
{
// The game's keywords, each standing in until its class comes.
constexpr CStandInKeyword kGameKeywords[] = {
    {kKeywordMaskedShieldType, EStandInBase::k2d},
    {kKeywordBitmapfont, EStandInBase::kFont},
    {kKeywordEMFXActorType, EStandInBase::k3d},
    {kKeywordFlagType, EStandInBase::k3d},
    {kKeywordProjectionType, EStandInBase::k3d},
    {kKeywordCounterType, EStandInBase::k3d},
    {kKeywordWeatherBillboardType, EStandInBase::k3d},
};
} // namespace

CObjectType* CKovGraphics::CreateObjectType(CTokenReader& reader, int key)
{
    if (CObjectType* type = CreateProvinceObjectType(key))
        return type;
    if (CObjectType* type = CreateStandInType(kGameKeywords, key))
        return type;
    return CGraphics::CreateObjectType(reader, key);
}

void CKovGraphics::ShowLoadingScreen(const CString&, bool) {}
