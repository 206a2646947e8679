// The progress interface of long operations (exports, document iteration):
// they report their steps through it and learn whether the user cancelled.
#pragma once

class QDIProgressMonitor {
public:
  virtual ~QDIProgressMonitor() = default;
  // Cancels the operation being monitored.
  virtual void cancel() = 0;
  // Sets the steps done and the total.
  virtual void setProgress(int progress, int totalSteps) = 0;
  // Sets the steps done.
  virtual void setProgress(int progress) = 0;
  // True after the user or cancel() cancelled.
  virtual bool wasCanceled() const = 0;
  virtual int totalSteps() const = 0;
  virtual int progress() const = 0;
};
