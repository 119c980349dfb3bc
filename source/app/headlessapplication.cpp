/*
 * Builds the application on the null platform and clears its session before Init, so that Init
 * runs without one.
 */
#include "source/app/headlessapplication.h"

#include "source/app/kovapplication.h"
#include "source/app/kovplatform.h"

std::unique_ptr<CKovApplication> StartHeadlessApplication(CSystemInterface* system, CSettings* settings)
{
    auto application = std::make_unique<CKovApplication>(system, settings, std::make_unique<CNullPlatform>());
    application->SetSession(nullptr);
    application->Init();
    return application;
}
