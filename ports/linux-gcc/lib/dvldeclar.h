/* Probe mode DEFAULT of the system-test runtime: the system under test
   records its exchanges through the probe functions that dvspreproCPP
   writes, which replay them at once into a result file per probe. */
#ifndef DVLDECLAR_H
#define DVLDECLAR_H

/* Probes (instances of the system under test) one process may open. */
#define NB_INSTANCES 16

/* The declaration the probe source makes of this probe layer. */
#ifdef __cplusplus
#define dvl_declar extern "C" int dvl_probe_default_layer(void)
#else
#define dvl_declar extern int dvl_probe_default_layer(void)
#endif

#endif
