| The two callers of the bare return R_043240. No statement, table or pointer reaches either of them:
| each calls it and returns, and neither runs on a live path.
	at	0x41928
R_041928:
	jsr	R_043240.l
	rts

R_041930:
	jsr	R_043240.l
	rts
