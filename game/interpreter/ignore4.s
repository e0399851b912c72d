| $D3 IGNORE4 E E E E: evaluates four operands and keeps nothing of them but the last value in D7.
	at	0x452e8
R_0452e8:
	bsr.w	R_045eba
	bsr.w	R_045eba
	bsr.w	R_045eba
	bsr.w	R_045eba
	rts
