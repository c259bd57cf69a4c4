#pragma once

/// The access-control and audit windows the main menu can open, the record-history viewer
/// of the register windows, and access control as the windows see it. Called once by start-up.
void RegistrarAcesso();
