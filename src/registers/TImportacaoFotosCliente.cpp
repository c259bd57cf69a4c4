/*
 * Imports client photos from a folder of JPEG files, one file per call. ListarArquivos collects
 * the files, and Importar checks each file's size and content. Importar then finds the client
 * whose matrícula is the file name without its last four characters, and writes the photo unless
 * one exists and overwriting is off. Each outcome increments one counter in m_resumo and returns
 * the text that follows InicioLinha on the caller's log line. LinhasResumo turns the counters into
 * the closing summary.
 */
#include "registers/TImportacaoFotosCliente.h"

#include "data/TDataSet.h"
#include "data/TField.h"
#include "registers/TDmCliente.h"
#include "registers/TDmClienteFoto.h"
#include "ui/TFraDBImage.h"
#include "util/Excecoes.h"

#include <QDir>
#include <QFile>
#include <QImage>

TImportacaoFotosCliente::TImportacaoFotosCliente(
    TDmCliente& DmCliente, TDmClienteFoto& DmClienteFoto, bool Sobrescrever)
    : m_dmCliente(DmCliente), m_dmClienteFoto(DmClienteFoto), m_sobrescrever(Sobrescrever)
{
}

QFileInfoList TImportacaoFotosCliente::ListarArquivos(const QString& Pasta)
{
    // Without QDir::Hidden and QDir::System: hidden files, sockets and devices stay out; the
    // name filter ignores letter case unless QDir::CaseSensitive is given.
    const QFileInfoList arquivos
        = QDir(Pasta).entryInfoList({ QStringLiteral("*.JPG") }, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // An empty folder raises an error instead of returning an empty list, so the caller never runs
    // an import with nothing to do.
    if (arquivos.isEmpty())
        throw EKelvora(
            QStringLiteral("Nenhum arquivo com a extensão jpeg foi encontrado na pasta indicada."));
    return arquivos;
}

QString TImportacaoFotosCliente::InicioLinha(const QFileInfo& Arquivo)
{
    // For example, a 5120-byte "1234.JPG" gives "1234.JPG (5120 bytes)  -  ".
    return Arquivo.fileName() + QStringLiteral(" (") + QString::number(Arquivo.size())
        + QStringLiteral(" bytes)  -  ");
}

QByteArray TImportacaoFotosCliente::Ler(const QFileInfo& Arquivo)
{
    QFile arquivo(Arquivo.absoluteFilePath());
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EKelvora(QStringLiteral("Não foi possível abrir o arquivo \"") + Arquivo.absoluteFilePath()
            + QStringLiteral("\": ") + arquivo.errorString());
    // One byte past the limit is enough to refuse a file that grew after it was listed.
    const QByteArray dados = arquivo.read(TFraDBImage::TamanhoMaximo + 1);
    if (arquivo.error() != QFileDevice::NoError)
        throw EKelvora(QStringLiteral("Não foi possível ler o arquivo \"") + Arquivo.absoluteFilePath()
            + QStringLiteral("\": ") + arquivo.errorString());
    return dados;
}

QString TImportacaoFotosCliente::Importar(const QFileInfo& Arquivo)
{
    const QString muitoGrande = QStringLiteral(" não pode ser importado porque é maior que ")
        + QStringLiteral("64 KBytes") + QStringLiteral(" ");
    // The size from the listing is checked before any read, so an oversized file is never loaded.
    if (Arquivo.size() > TFraDBImage::TamanhoMaximo) {
        ++m_resumo.Recusados;
        return muitoGrande;
    }
    const QByteArray dados = Ler(Arquivo);
    // The bytes actually read are checked again, which catches a file that grew after it was
    // listed.
    if (dados.size() > TFraDBImage::TamanhoMaximo) {
        ++m_resumo.Recusados;
        return muitoGrande;
    }
    // Decoded, not only sniffed: a stored photo the image frame cannot show makes the client's
    // record fail every time it is displayed.
    QImage imagem;
    // The data must begin with the three bytes checked here and must also decode as JPEG. Failing
    // either check counts the file as refused.
    if (!dados.startsWith("\xFF\xD8\xFF") || !imagem.loadFromData(dados, "JPEG")) {
        ++m_resumo.Recusados;
        return QStringLiteral(" não pode ser importado porque não é um arquivo JPEG válido. ");
    }

    TDataSet* cliente = m_dmCliente.dts;
    // chopped(4) drops the extension, so "1234.JPG" looks up matrícula "1234". Only files matching
    // "*.JPG" are listed.
    m_dmCliente.FiltrarPorMatricula(Arquivo.fileName().chopped(4));
    cliente->Open();
    const QString chave
        = cliente->IsEmpty() ? QString() : cliente->FieldByName(QStringLiteral("ChaveCliente"))->AsString();
    TDataSet* foto = m_dmClienteFoto.dts;
    // When no client is found, the photo list is filtered with an empty key and still opened
    // before the no-client return.
    m_dmClienteFoto.FiltrarPorChave(chave);
    foto->Open();
    if (cliente->IsEmpty()) {
        ++m_resumo.SemCliente;
        return QStringLiteral(" não existe cliente com esta matrícula.");
    }
    // An empty photo field counts as no photo, so that record is filled in and reported as an
    // insertion.
    const bool semFoto = foto->FieldByName(QStringLiteral("Foto"))->AsBytes().isEmpty();
    if (!semFoto && !m_sobrescrever) {
        ++m_resumo.ComFoto;
        return QStringLiteral(" não importado, pois já existe foto. ");
    }
    GravarFoto(dados);
    ++m_resumo.Importados;
    return semFoto ? QStringLiteral(" sendo importado (inserindo).")
                   : QStringLiteral(" sendo importado (substituindo). ");
}

void TImportacaoFotosCliente::GravarFoto(const QByteArray& Dados)
{
    TDataSet* foto = m_dmClienteFoto.dts;
    // If the edit or post fails, the edit is cancelled and the error rethrown, so the dataset is
    // not left in edit mode for the next file.
    foto->Edit();
    try {
        foto->FieldByName(QStringLiteral("Foto"))->SetValue(Dados);
        foto->Post();
    } catch (...) {
        // One statement writes the photo: nothing of it reached the server.
        if (foto->EmEdicao())
            foto->Cancel();
        throw;
    }
}

QStringList TImportacaoFotosCliente::LinhasResumo() const
{
    // Always four lines in a fixed order, with counts that accumulate across every call to
    // Importar on this object.
    return { QStringLiteral("Fotos importadas: %1").arg(m_resumo.Importados),
        QStringLiteral("Arquivos sem cliente com esta matrícula: %1").arg(m_resumo.SemCliente),
        QStringLiteral("Arquivos recusados: %1").arg(m_resumo.Recusados),
        QStringLiteral("Clientes que já tinham foto: %1").arg(m_resumo.ComFoto) };
}
