// CTCPSocket: the one-shot client of the line-oriented text services (Finger, WhoIs, Quote Of
// The Day). A run connects, over IPv4 or IPv6 as the address is, to the host and port, or to the
// relay ("firewall") host on the same port, sends one request line (with "@" and the target host
// appended when it goes through the relay: an IPv6 target as the address without brackets,
// "user@fd00::1", since the relay looks up what follows the last "@" as it is), shows everything
// the server sends in the text pane as it arrives, and ends when the server closes the
// connection, on a failure, or on Cancel. It sets no timers: a server that
// never closes keeps the run open until Cancel. Each receive takes up to 64 KiB; the text shown
// does not depend on how the answer was split (CDisplayTextStream).
//
// Failures go through ReportError (message box, or the log with the quiet flag) and stay as the
// last error code (failure_code::tcp_query): 1 to 8 before the connection, 9 a socket error after
// it (a reset, "OnSelect") and 10 a failed receive ("recv") before any byte of an answer. After an
// answer a reset is how a server that never reads the request closes: it ends the run, logged only.
// Every run ends with one call of OnFinished.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/text_engine.h"

class CTCPSocket : public CTextEngine {
public:
    explicit CTCPSocket(platform::CEventLoop& loop);

    void SetTitle(std::string title) { m_title = std::move(title); }
    void SetHostName(std::string host) { m_hostName = std::move(host); }
    void SetQuery(std::string query) { m_query = std::move(query); }
    void SetPort(int port) { m_port = port; }
    void SetFirewall(std::string host) { m_firewall = std::move(host); }
    void SetClearOutput(bool clear) { m_clearOutput = clear; }
    void SetQuiet(bool quiet) { SetQuietFlag(quiet); }

    // Empties the pane when "clear output" is set.
    void Reset() override;
    // Starts a run; nothing while one is in progress.
    void Go() override;
    void Cancel() override;

protected:
    // What a client that asks several servers in one run (WhoIs following referrals) builds on.
    // Each chunk of the answer as it arrives.
    virtual void OnAnswerChunk(std::span<const std::uint8_t> bytes) { (void)bytes; }
    // The server closed the connection after its answer: by default the end of the run.
    virtual void OnServerClosed() { Cancel(); }
    // Closes the connection and asks another server within the same run (its log, its trace
    // and its pane); the parameter lines keep naming the host given.
    void AskNext(std::string host, int port, std::string query);
    bool ThroughRelay() const { return !m_firewall.empty(); }
    const std::string& HostName() const { return m_hostName; }
    int Port() const { return m_port; }
    const std::string& Query() const { return m_query; }

    std::string ReportTitle() const override { return m_title; }
    // "Hostname: ...", "Query: ...", "Port: ...", "Firewall: ..." and an empty line.
    std::string ParameterLines() const override;
    void OnSelect(long event, int error) override;
    void OnGetHostByName(int error) override;

private:
    // The host the connection goes to: the relay when one is set.
    const std::string& ConnectHost() const;
    void Connect();
    void OpenSocket();
    void OnConnected();
    void SendInquiry();
    // One receive on a read notification; at the close, every chunk still waiting.
    void ReceiveChunks(bool untilDrained);
    void ProcessStreamSocketReply(std::span<const std::uint8_t> bytes);
    // A socket error once connected (a reset): before any answer failure 9 ("OnSelect") or 10
    // ("recv"); after one, the end of the run, logged only.
    void FailAfterConnect(int code, const char* call, int error);

    std::string m_title;
    std::string m_hostName;
    std::string m_query;
    int m_port = 0;
    std::string m_firewall;
    bool m_clearOutput = false;

    // The server this connection asks: the host given, or the one a referral named.
    std::string m_askedHost;
    int m_askedPort = 0;
    std::string m_askedQuery;

    bool m_connected = false;
    bool m_answered = false;  // a byte of the answer has come in this run
    platform::CSocketAddress m_peer;
    std::string m_outgoing;
    std::vector<std::uint8_t> m_block = std::vector<std::uint8_t>(kReceiveBlockSize);
};
