// CTextEngine: what the engines share that write their results as text to a pane (the TCP
// query engine and the time client): the pane, the parameter lines after the log file's header
// and in the report text, the text written to pane and log alike, received text shown by the
// line-end rule, the host look-up that starts a run, and the failure of a socket call.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/display_text.h"
#include "foundation/engine_frame.h"

class CTextEngine : public CEngineFrame {
public:
    // What one receive of a text service takes.
    static constexpr std::size_t kReceiveBlockSize = 64 * 1024;

    void SetOutputPane(ITextPane* pane) { m_pane = pane; }
    // As the frame's, and the engine's parameter lines follow the header.
    void OpenLogFile(bool enabled, std::string_view title, std::string_view fileName) override;
    // The report header, the parameter lines and the whole text of the pane.
    std::string GetReportText() const;

protected:
    CTextEngine(platform::CEventLoop& loop, std::string windowName)
        : CEngineFrame(loop, std::move(windowName)) {}

    virtual std::string ReportTitle() const = 0;
    virtual std::string ParameterLines() const = 0;

    ITextPane* Pane() const { return m_pane; }
    // BeginRun, and the pane's length taken for the status texts of the run.
    bool BeginTextRun();
    // Appends to the pane (when there is one) and writes the log.
    void Write(std::string_view text);
    // A received chunk: dumped as "Message in", shown by the line-end rule (carried over from
    // the run's earlier chunks), and the status "Receiving data ... N bytes" with the count of
    // the characters shown in the pane.
    void ShowReceivedText(std::span<const std::uint8_t> bytes);
    // The next received chunk starts a new answer (of another server in the same run).
    void BeginAnswer() { m_received.Reset(); }

    // The first step of a run: shows "Resolving host". An IPv4 or IPv6 address goes into
    // address (port 0) and gives true; otherwise the look-up is started (failure `failureCode`
    // when it cannot be).
    bool StartResolving(const std::string& host, platform::CSocketAddress& address,
                        int failureCode);
    // The look-up's completion: true with the first address found (port 0) in address,
    // otherwise the failure.
    bool TakeHostAddress(int error, platform::CSocketAddress& address, int failureCode);

    // ReportError with the socket error text of the call, then Cancel.
    void FailSocketCall(int code, const char* call, int error);

private:
    // Not owned: the function's pane of the front end, which outlives the engine (none: not shown).
    ITextPane* m_pane = nullptr;
    std::size_t m_paneLength = 0;  // characters of the pane's text, counted over the run
    CDisplayTextStream m_received;
};
