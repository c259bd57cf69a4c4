#pragma once

/// The access-control and audit windows the main menu can open, and the record-history
/// viewer of the register windows. Called once by start-up.
void RegistrarAcesso();
