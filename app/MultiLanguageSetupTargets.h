#pragma once

// Setup > Multi language's Setup and New language: the language wizard and the "Multi Language
// Setup" dialog, registered as the document's targets at start-up; unregistering leaves the
// commands disabled.
void RegisterMultiLanguageSetupTargets();
void UnregisterMultiLanguageSetupTargets();
