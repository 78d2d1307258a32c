/*
 * Exports settings, presets and corrections as one package file, and imports a package by merging
 * it into copies that then replace and save all three.
 */
#include "app/AppState.h"

#include "app/SettingsPackage.h"

void AppState::exportSettings(const QString& path) const
{
    SettingsPackage::writeFile(path, SettingsPackage::make(m_settings, m_presets, m_corrections));
}

SettingsPackage::Counts AppState::importSettings(const QString& path)
{
    AppSettings settings = m_settings;
    QList<Preset> presets = m_presets;
    QList<CorrectionPreset> corrections = m_corrections;
    // Working on copies means a failing read or import throws before the live state changes.
    const SettingsPackage::Counts added =
        SettingsPackage::import(SettingsPackage::readFile(path), settings, presets, corrections);

    setPresets(presets);
    setCorrections(corrections);
    setSettings(settings);
    // All three files are rewritten even when nothing was added.
    savePresets();
    saveCorrections();
    saveSettings();
    return added;
}
