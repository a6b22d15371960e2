/*
 * Takes the program from its settings file to a running main window and back down again.
 * InitInstance fills m_store and m_settings, which CreateMainWindow then dereferences without a
 * check. CreateMainWindow wires the keyring, outputs, groups and dial-up service into the window
 * before OnInitDialog runs, and StartDuties then sets the mail group going. DestroyMainWindow may
 * run twice, from ExitInstance and again from the destructor, because resetting an empty pointer
 * does nothing.
 */
#include "app/tarnwick_app.h"

#include <chrono>
#include <cstdlib>

#include "app/settings_migration.h"
#include "addresses/address_family.h"
#include "foundation/program_trace.h"
#include "mail/mail_group.h"
#include "platform/network_manager_service.h"
#include "platform/program_folder.h"
#include "platform/secret_store.h"

namespace {

// How long a dial may take: TARNWICK_DIAL_TIMEOUT seconds (1 to 3600), else 90.
std::chrono::milliseconds DialTimeout() {
    const char* text = std::getenv("TARNWICK_DIAL_TIMEOUT");
    char* end = nullptr;
    // An empty text passes the end test but gives 0, which the range refuses; "45s" stops at the s
    // and also falls back to 90.
    const long seconds = text ? std::strtol(text, &end, 10) : 0;
    if (!text || *end != '\0' || seconds < 1 || seconds > 3600) return std::chrono::seconds(90);
    return std::chrono::seconds(seconds);
}

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

CTarnwickApp::CTarnwickApp() = default;

CTarnwickApp::~CTarnwickApp() {
    DestroyMainWindow();
    // Without InitInstance this object never touched the shared trace, so it leaves it alone.
    if (!m_settings) return;
    CProgramTrace::Instance().SetEnabled(false);
    CProgramTrace::Instance().Close();
}

void CTarnwickApp::InitInstance(const std::string& settingsPath) {
    m_programFolder = platform::ProgramFolder();
    platform::EnsureProgramFolder();

    // The old settings were built on the old store, so they go before emplace replaces it.
    m_settings.reset();
    m_store.emplace(settingsPath);
    m_settings.emplace(*m_store);
    m_programTrace = Load(*m_settings).programTrace;

    if (!settingsPath.empty()) {  // no settings file: nothing to migrate or clean up
        MigrateSettings(*m_settings);
        RemoveOldDataFiles(*m_settings, m_programFolder);
        // Stored last, so that the migration and the clean-up still find the previous start's
        // version.
        WriteVersion(*m_settings);
    }
    CProgramTrace::Instance().SetFolder(m_programFolder);
    CProgramTrace::Instance().SetEnabled(m_programTrace);
}

CTarnwickDlg& CTarnwickApp::CreateMainWindow(const CFrontEnd& frontEnd, const Installer& install) {
    m_dlg = std::make_unique<CTarnwickDlg>(m_loop, frontEnd.view, *m_settings);
    // Both front ends keep the mail passwords in the desktop's keyring where one answers.
    m_dlg->Database().Passwords().SetStore(&platform::SystemSecretStore());
    m_dlg->SetStatusLine(frontEnd.statusLine);
    for (int index = 0; index < IFunctionHost::kFunctionCount; ++index) {
        m_dlg->SetOutputs(index, frontEnd.outputs[index]);
    }
    m_groups = {};
    if (install) {
        install(*m_dlg);
    } else {
        m_groups = InstallFunctionGroups(*m_dlg);
    }
    if (m_groups.mail) {
        m_groups.mail->SetFrontEnd(frontEnd.mail);
        CMailGroup* mail = m_groups.mail;
        m_dlg->Dialer().SetConnectedHandler([mail] { mail->CheckForMail(); });
    }
    // The service is not reached at all while the features are switched off.
    if (frontEnd.dialUp && !m_dialUpService && !Load(*m_settings).disableRasFeatures) {
        m_dialUpService = std::make_unique<platform::CNetworkManagerService>(m_loop, DialTimeout());
    }
    // Null when dial-up is not wanted or its features are off.
    m_dlg->Dialer().SetService(m_dialUpService.get());
    if (frontEnd.startupKeys) m_dlg->ApplyStartupKeys(*frontEnd.startupKeys);
    m_dlg->OnInitDialog();
    m_loop.Resolver().SetAddressFamily(
        AddressFamilyFromNumber(m_dlg->ProgramSettings().addressFamily));
    return *m_dlg;
}

void CTarnwickApp::StartDuties() {
    if (m_groups.mail) m_groups.mail->StartChecking();
}

void CTarnwickApp::ExitInstance() {
    if (m_dlg) {
        CProgramSettings values = m_dlg->ProgramSettings();
        // -1 is kept as it is; a 0 gives way to the number of the tab shown.
        if (values.rememberLastFunction != -1)
            values.rememberLastFunction = m_dlg->SelectedFunction();
        Save(*m_settings, values);
    }
    DestroyMainWindow();
}

void CTarnwickApp::DestroyMainWindow() {
    // Cleared first, since m_groups.mail is a plain pointer to a group that goes with the window.
    m_groups = {};
    m_dlg.reset();
}

std::string CTarnwickApp::UnwrapCommandLine(std::string_view raw) {
    while (!raw.empty() && raw.front() == '"') raw.remove_prefix(1);
    while (!raw.empty() && raw.back() == '"') raw.remove_suffix(1);
    while (!raw.empty() && IsWhiteSpace(raw.front())) raw.remove_prefix(1);
    while (!raw.empty() && IsWhiteSpace(raw.back())) raw.remove_suffix(1);
    return std::string(raw);
}
