#pragma once

#include "pipelinestep.h"
#include "stillmenuloop.h"

#include <QList>
#include <QString>

#include <atomic>
#include <memory>

class CDVDBaseElement;
class CDVDPgc;
class CDVDSingleMenuInfo;
class QFFConverterWrapper;
struct AVFileMediaInfo;
struct CIInput;
struct COOutput;
struct TrackInfo;

//! Turns the sources of one menu page or one title into the elementary streams mplex combines:
//! the menu page picture or music for the loop duration, or every video or every audio stream
//! of a title, one after another, each through its own converter. The produced file of each
//! stream is recorded on its element of the DVD structure.
//!
//! Ends with finished(mode) when every stream was converted, else with canceled() (after error()
//! when something failed or could not start).
class VOBSMITH_EXPORT CSeprateVideoStreams : public PipelineStep
{
    Q_OBJECT
public:
    enum Mode { TitleVideo = 0, TitleAudio = 1, MenuVideo = 2, MenuAudio = 3 };
    //! The conversion's own numbering of where it is.
    enum State { Converting = 1, Paused = 2, Idle = 3 };

    CSeprateVideoStreams(QObject *parent, QObject *owner);
    ~CSeprateVideoStreams() override;

    //! The title's video streams (kind 0) or audio streams (kind 1): lists of CDVDVideo* or
    //! CDVDAudio* elements.
    void setStreams(const QList<CDVDBaseElement *> &streams, int kind);
    void setMenu(CDVDPgc *pgc, int mode);
    //! Starts the next stream. True when a conversion started; when none could start, the
    //! object has already reported error() and canceled() (queued).
    bool convertNext();

    //! The pipeline step's start: the first stream.
    void start() override { convertNext(); }
    void pause() override;
    void resume() override;
    void stop() override;

    int state() const { return m_nState; }
    int mode() const { return m_nMode; }
    QFFConverterWrapper *converter() const { return m_pConverter; }
    double convertedDuration() const { return m_dConvertedDuration; }
    //! The converted duration of the title's video, the target length of its audio.
    void setRealVideoDuration(double seconds) { m_dRealVideoDuration = seconds; }
    //! Sizes each title stream's converter for at most cpus CPUs (0: all the process may use),
    //! when other conversions share the machine.
    void setCpuLimit(int cpus) { m_nCpuLimit = cpus; }

    //! Frames the converter coded for the last menu page video: a still page's loop is made of
    //! one coded GOP repeated, so fewer than the loop holds.
    int codedMenuFrames() const { return m_nCodedMenuFrames; }

    //! ".mp2", ".ac3" or empty for the audio codec of an output profile.
    static QString audioExtension(const char *codec);

signals:
    void finished(int mode);
    //! A sentence for the end-of-job report: a stream was made, but shorter than asked (its
    //! source's data ends early).
    void notice(const QString &text);

protected:
    void succeeded() override { emit finished(m_nMode); }

private slots:
    void onConvertStarted();
    void onConvertPaused();
    void onConvertStopped(bool failed, bool stopped);
    void onProgressChanged(int seconds);

private:
    bool convertMenuVideo();
    //! The worker's side: draws the page and saves it as a PNG file; false when nothing was
    //! saved (the picture could not be made or written, or the step was stopped meanwhile).
    static bool saveMenuPicture(const CDVDSingleMenuInfo &page,
                                const QString &path,
                                const std::atomic<bool> &canceled);
    void onMenuPictureSaved(bool saved, const COOutput &output, CIInput *input);
    //! Converts the menu page for the loop, or for the part of it that is repeated.
    void startMenuVideo(bool wholeLoop);
    //! After the coded part: a worker repeats it to the loop's length, then the step ends.
    void makeMenuLoop();
    void onMenuLoopMade(int result);
    //! The part repeated to the loop's length on a worker; one of the MenuLoop results.
    static int writeMenuLoop(const QString &partPath,
                             const QString &loopPath,
                             const StillMenuLoop::Plan &plan,
                             const std::atomic<bool> &canceled,
                             QString *problem);
    bool convertMenuAudio();
    //! Once the music was probed (info is empty when it could not be): its conversion starts.
    void onMusicProbed(const QString &music,
                       const AVFileMediaInfo &info,
                       CIInput *input,
                       const COOutput &output);
    bool convertTitleStream(CDVDBaseElement *stream, TrackInfo *track);
    bool createConverter();
    bool startFailed(const QString &reason);
    static void retireConverter(QFFConverterWrapper *converter);
    void releaseInput();

    QList<CDVDBaseElement *> m_listStreams;
    CDVDPgc *m_pPgc = nullptr;
    int m_nMode = TitleVideo;
    int m_nState = Idle;
    QFFConverterWrapper *m_pConverter = nullptr;
    int m_nIndex = -1;
    int m_nCount = 0;
    int m_nLastProgress = 0;
    int m_nLastPercent = -1;
    double m_dExpectedDuration = 0;
    CIInput *m_pInput = nullptr;
    bool m_bSecondStepPending = false;
    bool m_bFirstPass = true;
    QString m_strBaseFile;
    double m_dConvertedDuration = 0;
    double m_dRealVideoDuration = 0;
    int m_nCpuLimit = 0;
    //! The converter's last line, which tells why a conversion failed.
    QString m_strConverterLog;
    //! Set while a worker draws the menu page, makes its loop or probes the music; raised when
    //! the step stops or goes meanwhile.
    std::shared_ptr<std::atomic<bool>> m_pRenderCanceled;
    //! The menu page's conversion records, for the loop coded whole when its repeated part
    //! cannot be used.
    std::shared_ptr<COOutput> m_pMenuOutput;
    std::shared_ptr<CIInput> m_pMenuInput;
    StillMenuLoop::Plan m_menuLoop;
    QString m_strMenuPartFile;
    int m_nCodedMenuFrames = 0;
    //! The loop is being made from the coded part (no converter runs).
    bool m_bMakingMenuLoop = false;
    //! What making the loop gave while the step was paused (-1: nothing held); taken up when
    //! the step continues.
    int m_nHeldMenuLoop = -1;
    QString m_strMenuLoopProblem;
    //! The loop is coded whole after its part could not be used: the step has reported its
    //! start already.
    bool m_bQuietStart = false;
    //! A pause asked for before the conversion reported its start, applied once it has.
    bool m_bPauseRequested = false;
};
