| The error stop: the game's one way to give up. A caller loads an error number into the low word of D0
| and calls it; the signed division by zero raises exception 5, whose vector leads into the OS area, where
| the machine stops with the unexpected-exception message, the stacked PC being the division's own
| address. The error number reaches the user as the low word of D0 in the register dump.
	at	0x47848
R_047848:
	clr.w	d2
	move.w	#5,d1
E_04784e:
	divs.w	d2,d1
	rts					| never reached: the divide always traps
