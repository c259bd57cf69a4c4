#pragma once

#include <QFileInfoList>
#include <QString>
#include <QStringList>

class TDmCliente;
class TDmClienteFoto;

/// What became of the files of one import.
struct TResumoImportacaoFotos
{
    int Importados = 0;
    int SemCliente = 0;
    int Recusados = 0;
    int ComFoto = 0;
};

/// Imports client photos from JPEG files named after the enrolment number ("12345.jpg" for the
/// login "12/345"), one file at a time. Each photo is saved on its own, so a process stopped
/// between two files keeps what it imported. A file that is not a JPEG, or larger than the
/// image frame accepts, is refused and never stored.
class TImportacaoFotosCliente
{
public:
    /// Sobrescrever: replace photos that exist; otherwise only clients without one get theirs.
    TImportacaoFotosCliente(TDmCliente& DmCliente, TDmClienteFoto& DmClienteFoto, bool Sobrescrever);

    /// The "*.jpg" files of the folder in any letter case, without hidden or special files,
    /// by name. Raises when there is none.
    static QFileInfoList ListarArquivos(const QString& Pasta);
    /// The start of a file's line: its name and size.
    static QString InicioLinha(const QFileInfo& Arquivo);

    /// Imports one file and returns the rest of its line. Raises when the file cannot be read
    /// or the photo cannot be saved; the photo row is then left as it was.
    QString Importar(const QFileInfo& Arquivo);

    const TResumoImportacaoFotos& Resumo() const { return m_resumo; }
    QStringList LinhasResumo() const;

private:
    /// The file's bytes; more than the frame accepts when the file is too large.
    static QByteArray Ler(const QFileInfo& Arquivo);
    void GravarFoto(const QByteArray& Dados);

    TDmCliente& m_dmCliente;
    TDmClienteFoto& m_dmClienteFoto;
    bool m_sobrescrever;
    TResumoImportacaoFotos m_resumo;
};
