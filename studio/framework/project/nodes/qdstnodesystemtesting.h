// The test node of system testing: one system-test script with its
// virtual testers, an optional supervision script (.spv), and the
// deployment: which virtual tester runs as which instance on which host,
// the rendezvous of the scenario and the machines. The deployment reaches
// the port's scripts through the node's Perl environment.
#pragma once

#include "project/nodes/qdstnodetest.h"

#include <QPointer>

#include <memory>
#include <vector>

class QDStNodeSystemTestingScript;
class QDStNodeTestScript;
class QDStNodeVirtualTester;

// One deployed virtual tester.
class QDStDeploymentData {
public:
  bool isActivated() const { return m_activated; }
  void activate(bool on) { m_activated = on; }
  QString getVtNode() const { return m_vtNode; }
  void setVtNode(const QString& name) { m_vtNode = name; }
  QString getInstance() const { return m_instance; }
  void setInstance(const QString& instance) { m_instance = instance; }
  int getDelay() const { return m_delay; }
  void setDelay(int delay) { m_delay = delay; }
  int getNumber() const { return m_number; }
  void setNumber(int number) { m_number = number; }
  int getOccId() const { return m_occId; }
  void setOccId(int id) { m_occId = id; }
  QString getHostIp() const { return m_hostIp; }
  void setHostIp(const QString& host) { m_hostIp = host; }
  int getPortAgent() const { return m_portAgent; }
  void setPortAgent(int port) { m_portAgent = port; }
  QString getStartRoutine() const { return m_startRoutine; }
  void setStartRoutine(const QString& routine) { m_startRoutine = routine; }

private:
  bool m_activated = true;
  QString m_vtNode;
  QString m_instance;
  int m_delay = 0;
  int m_number = 0;
  int m_occId = 0;
  QString m_hostIp;
  int m_portAgent = 0;
  QString m_startRoutine;
};

// One rendezvous and the number of participants the supervisor waits for.
class QDStRDVMember {
public:
  QDStRDVMember() = default;
  QDStRDVMember(const QString& name, int number) : m_name(name), m_number(number) {}
  QString getName() const { return m_name; }
  void setName(const QString& name) { m_name = name; }
  int getNumber() const { return m_number; }
  void setNumber(int number) { m_number = number; }

private:
  QString m_name;
  int m_number = 0;
};

class QDStNodeSystemTesting : public QDStNodeTest {
  Q_OBJECT
public:
  QDStNodeSystemTesting(const QString& name, QDStData* parent, QDStData* after);
  // A system-testing node read from its `system_testing` element.
  QDStNodeSystemTesting(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  QDStNodeSystemTesting(QDRes* group, QDStData* parent, QDStData* after);
  ~QDStNodeSystemTesting() override;

  void write(QTextStream& stream, int indent) override;
  quint32 settingsMask() const override { return 0x1000; }
  // Whether a child (not a user command, not excluded, not the supervision
  // script) must be rebuilt and a stage is selected.
  bool mustRebuilt() override;
  // The live split of the test node is not used here.
  void traceOnTheFly(QStringList&) override {}
  // The deployment, or the results of a supervision run (see the README).
  void generateEnv(QTextStream& stream) override;

  // The deployment records, in table order (owned by the node).
  QList<QDStDeploymentData*> getDepList() const;
  QDStDeploymentData* getDepData(int index) const;
  // Takes the record.
  void appendDepData(QDStDeploymentData* record);
  bool removeDepData(QDStDeploymentData* record);
  bool removeDepData(int index);
  QStringList getMachineList() const { return m_machines; }
  void setMachineList(const QStringList& machines) { m_machines = machines; }
  bool isRDVAuto() const { return m_rdvAuto; }
  void setRDVAuto(bool on) { m_rdvAuto = on; }
  void clearRdvList();
  // Replaces the rendezvous by copies of the given ones.
  void setRdvList(const QList<QDStRDVMember*>& members);
  // The rendezvous brought up to date from the scenario description (members stay the node's).
  QList<QDStRDVMember*> getRdvList();
  // Rebuilds the rendezvous from the scenario, keeping the numbers of those known.
  void updateRdvList();
  // The virtual testers of the script, or an empty list without script.
  QList<QDStNodeVirtualTester*> getVTList() const;

  // The first system-test script below that takes part in the build, or null.
  QDStNodeSystemTestingScript* testScriptNode() const;
  QString testScriptFilename() const;
  // The direct child test script of a supervision script (.spv), or null.
  QDStNodeTestScript* spvNode() const;
  bool enableDeployment() const;
  // The setting "st_dynfol".
  bool dynamicFollow() const;
  // Opens the live sequence diagram of the run when dynamic follow is on;
  // true when it is off or the viewer is open.
  bool execDynamicFollow();
  // The trace channel of the open dynamic-follow viewer, or -1.
  Q_INVOKABLE int connectedTDFChannel() const { return m_followViewer ? m_tdfChannel : -1; }

public slots:
  void deploymentConfiguration();
  void openDeploymentDialog();
  // Asks for a name and writes a supervision script of the deployment.
  void deploymentScript();
  void ptsAnalyseTerminated();
  void spvExecutionTerminated();

protected:
  QStringList fileFilters() override;
  // The script is tagged first when its description is not loaded.
  void buildFirstChild() override;
  // The supervision script runs when there is one, else the test's execution.
  void executeFirstChild() override;

private:
  void readDeployment(const QDomElement& element);
  void readDeployment(QDRes* group);
  void writeDeploymentEnv(QTextStream& stream);
  void writeRendezvousEnv(QTextStream& stream);

  std::vector<std::unique_ptr<QDStDeploymentData>> m_deployment;
  std::vector<std::unique_ptr<QDStRDVMember>> m_rendezvous;
  QStringList m_machines;
  bool m_rdvAuto = false;
  QPointer<QObject> m_followViewer;
  int m_tdfChannel = -1;
};
