#pragma once

/// The database engines the client runs on.
enum class TMotor { SQLite, PostgreSQL };
