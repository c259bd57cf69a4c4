#pragma once

/// Reads the global parameters and the session's header and logos again, after one of them
/// was saved, so the next operation (a client window opened, a delivery, a report) uses the
/// new values without a new login. Nothing happens before the access module exists.
void RecarregarParametrosSessao();
