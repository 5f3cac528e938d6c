#pragma once

// The hint numbers with which views are told of changes (UpdateActiveDocumentViews). The hints about
// one block (created, changed, being removed, size changed) carry the block itself as their object;
// the block is still in the block list while "being removed" is sent.
enum UpdateHint : int {
    kHintBlockCreated = 1,
    kHintBlockChanged = 2,
    kHintBlockRemoving = 3,
    kHintProjectChanged = 4,    // every list rebuilds, keeping its selection where it can
    kHintSymbolsChanged = 5,    // the symbol hints carry the symbol: 5 added, 6 its contents changed,
    kHintSymbolChanged = 6,     // 7 about to be removed (its editor closes), 8 the whole library changed,
    kHintSymbolRemoving = 7,    // 9 renamed (sent before and after the change)
    kHintSymbolLibraryChanged = 8,
    kHintSymbolRenamed = 9,
    kHintModelChanging = 10,
    kHintIONamesChanged = 11,
    kHintGoToObject = 12,
    kHintAlarmGroupsChanged = 13,
    kHintModelChanged = 14,
    kHintMultiLanguageSaved = 15,
    kHintDriverChanged = 16,
    kHintAlarmsDeleted = 17,
    kHintObjectRemoving = 18,
    kHintObjectChanged = 19,
    kHintObjectAdded = 20,
    kHintShowTerminalChanged = 21,
    kHintTextStripsChanged = 22,
    kHintFunctionKeyAdded = 23,
    kHintFunctionKeyRemoved = 24,
    kHintFunctionKeyChanged = 25,
    kHintBlockSizeChanged = 26,
    kHintTextStripStored = 27,
    kHintLanguageColumnChanged = 28,
    kHintObjectsDeleted = 29,   // objects went out of blocks: editors drop their selections
    kHintUnicodeFontChanged = 30,
    kHintDriverConfigurationRead = 40,
    kHintToolTipOptionChanged = 50,
};
