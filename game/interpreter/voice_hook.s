| An empty routine: the vertical-blank work calls it after serving effect voice 2.
	at	0x44b88
R_044b88:
	rts
