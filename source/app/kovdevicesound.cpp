/*
 * Reads the sound definitions through the base class's block reader, handing it a factory for the
 * game's own configurators.
 */
#include "source/app/kovdevicesound.h"

#include "source/app/kovsoundconfigurator.h"

namespace
{

std::unique_ptr<CSoundConfigurator> MakeKovConfigurator(const CString& name)
{
    return std::make_unique<CKovSoundConfigurator>(name);
}

} // namespace

void CKovDeviceSound::ReadSoundDefinitions(CTokenReader& reader)
{
    ReadSoundDefinitionBlocks(reader, &MakeKovConfigurator);
}
