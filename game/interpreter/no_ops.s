| Two statements that do nothing.
	at	0x4234c
R_04234c:
	rts
R_04234e:
	rts
