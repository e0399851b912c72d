| The handlers of store_table, one per variable kind: each is entered from R_0422ee with A3 on the
| kind's inline data (the same data and addressing as the operand item of that code), D7 the value, and
| the store-source pointer naming the text to store. Byte and word kinds write D7's low byte or word and
| leave N and Z of it; array kinds find the element as the array items do, and the byte and word ones
| then pop into D7 the value word that DINDEX pushed below the indices; string kinds copy the store
| source with its NUL, at most 255 characters, and leave Z set (a string-array kind leaves D7 = the index
| times the element length). Each returns to whoever entered R_0422ee; D0-D2, A0 and A1 change.

| $06 LVARB: own byte.
	at	0x4679c
R_04679c:
	move.w	(a3)+,d0
	move.b	d7,0(a6,d0.w)
	rts

| $08 LVARW: own word.
	at	0x467a8
R_0467a8:
	move.w	(a3)+,d0
	move.w	d7,0(a6,d0.w)
	rts

| $0A LVARS: own string.
	at	0x467b4
R_0467b4:
	move.w	(a3)+,d0
	lea	0(a6,d0.w),a1
	movea.l	g_string_buffers+8(pc),a0
	bra.w	E_046134

| $0E LARRB: own byte array.
	at	0x467ca
R_0467ca:
	move.w	(a3)+,d0
	bsr.w	R_046150
|@ check check_eval_pop
	move.w	(a4)+,d7
	move.b	d7,0(a6,d0.w)
	rts

| $10 LARRW: own word array.
	at	0x467dc
R_0467dc:
	move.w	(a3)+,d0
	bsr.w	R_04616e
|@ check check_eval_pop
	move.w	(a4)+,d7
	move.w	d7,0(a6,d0.w)
	rts

| $0C LARRS: own string array.
	at	0x467ee
R_0467ee:
	move.w	(a3)+,d0
	bsr.w	R_04618e
	lea	0(a6,d0.w),a1
	movea.l	g_string_buffers+8(pc),a0
	bra.w	E_046134

| $12 LVARB8: own (b8 displacement) byte.
	at	0x46808
R_046808:
	moveq	#0,d0
	move.b	(a3)+,d0
	move.b	d7,0(a6,d0.w)
	rts

| $14 LVARW8: own (b8 displacement) word.
	at	0x46812
R_046812:
	moveq	#0,d0
	move.b	(a3)+,d0
	move.w	d7,0(a6,d0.w)
	rts

| $16 LVARS8: own (b8 displacement) string.
	at	0x4681c
R_04681c:
	moveq	#0,d0
	move.b	(a3)+,d0
	lea	0(a6,d0.w),a1
	movea.l	g_string_buffers+8(pc),a0
	bra.w	E_046134

| $1A LARRB8: own (b8 displacement) byte array.
	at	0x46830
R_046830:
	moveq	#0,d0
	move.b	(a3)+,d0
	bsr.w	R_046150
|@ check check_eval_pop
	move.w	(a4)+,d7
	move.b	d7,0(a6,d0.w)
	rts

| $1C LARRW8: own (b8 displacement) word array.
	at	0x46840
R_046840:
	moveq	#0,d0
	move.b	(a3)+,d0
	bsr.w	R_04616e
|@ check check_eval_pop
	move.w	(a4)+,d7
	move.w	d7,0(a6,d0.w)
	rts

| $18 LARRS8: own (b8 displacement) string array.
	at	0x46850
R_046850:
	moveq	#0,d0
	move.b	(a3)+,d0
	bsr.w	R_04618e
	lea	0(a6,d0.w),a1
	movea.l	g_string_buffers+8(pc),a0
	bra.w	E_046134

| $1E GVARB: global byte.
	at	0x46868
R_046868:
	move.w	(a3)+,d0
	movea.l	g_master_instance(pc),a0
	move.b	d7,0(a0,d0.w)
	rts

| $20 GVARW: global word.
	at	0x4687a
R_04687a:
	move.w	(a3)+,d0
	movea.l	g_master_instance(pc),a0
	move.w	d7,0(a0,d0.w)
	rts

| $22 GVARS: global string.
	at	0x4688c
R_04688c:
	move.w	(a3)+,d0
	movea.l	g_master_instance(pc),a1
	lea	0(a1,d0.w),a1
	movea.l	g_string_buffers+8(pc),a0
	bra.w	E_046134

| $26 GARRB: global byte array.
	at	0x468a8
R_0468a8:
	move.w	(a3)+,d0
	movea.l	g_master_instance(pc),a1
	exg	a1,a6
	bsr.w	R_046150
	exg	a1,a6
|@ check check_eval_pop
	move.w	(a4)+,d7
	move.b	d7,0(a1,d0.w)
	rts

| $28 GARRW: global word array.
	at	0x468c4
R_0468c4:
	move.w	(a3)+,d0
	movea.l	g_master_instance(pc),a1
	exg	a1,a6
	bsr.w	R_04616e
	exg	a1,a6
|@ check check_eval_pop
	move.w	(a4)+,d7
	move.w	d7,0(a1,d0.w)
	rts

| $24 GARRS: global string array.
	at	0x468e0
R_0468e0:
	move.w	(a3)+,d0
	movea.l	g_master_instance(pc),a1
	exg	a1,a6
	bsr.w	R_04618e
	exg	a1,a6
	lea	0(a1,d0.w),a1
	movea.l	g_string_buffers+8(pc),a0
	bra.w	E_046134

| $2A OVARB: another instance's byte.
	at	0x46904
R_046904:
	bsr.w	E_046172
	move.w	(a3)+,d0
	move.b	d7,0(a1,d0.w)
	rts

| $2C OVARW: another instance's word.
	at	0x46924
R_046924:
	bsr.w	E_046172
	move.w	(a3)+,d0
	move.w	d7,0(a1,d0.w)
	rts

| $2E OVARS: another instance's string.
	at	0x46944
R_046944:
	bsr.w	E_046172
	move.w	(a3)+,d0
	lea	0(a1,d0.w),a1
	movea.l	g_string_buffers+8(pc),a0
	bra.w	E_046134

| $32 OARRB: another instance's byte array.
	at	0x4696e
R_04696e:
	move.w	(a3)+,d0
	bsr.w	E_046172
	exg	a1,a6
	bsr.w	R_046150
	exg	a1,a6
|@ check check_eval_pop
	move.w	(a4)+,d7
	move.b	d7,0(a1,d0.w)
	rts

| $34 OARRW: another instance's word array.
	at	0x46998
R_046998:
	move.w	(a3)+,d0
	bsr.w	E_046172
	exg	a1,a6
	bsr.w	R_04616e
	exg	a1,a6
|@ check check_eval_pop
	move.w	(a4)+,d7
	move.w	d7,0(a1,d0.w)
	rts

| $30 OARRS: another instance's string array.
	at	0x469c2
R_0469c2:
	move.w	(a3)+,d0
	bsr.w	E_046172
	exg	a1,a6
	bsr.w	R_04618e
	exg	a1,a6
	lea	0(a1,d0.w),a1
	movea.l	g_string_buffers+8(pc),a0
	bra.w	E_046134

| DINDEX's test of the destination code at A3, which it does not consume: Z clear for the string-array
| kinds $0C, $18, $24 and $30, Z set for every other code. Half of each code names its bit in the mask.
| Changes D0 and D1.
	.set	STRING_ARRAY_KINDS, (1 << (0x0c / 2)) + (1 << (0x18 / 2)) + (1 << (0x24 / 2)) + (1 << (0x30 / 2))
E_0469dc:
	move.b	(a3),d0
	lsr.b	#1,d0
	move.l	#STRING_ARRAY_KINDS,d1
	btst	d0,d1
	rts

| $36 DPUSH, in both tables: pushes D7's low word; N and Z reflect it.
	at	0x469f4
R_0469f4:
|@ check check_eval_push
	move.w	d7,-(a4)
	rts

| $38 DINDEX: pushes the value, evaluates the index group that follows (its items up to ENDEXPR, the last
| index left in D7, the others pushed inside it), then stores through the code that comes next. That code
| is dispatched by a jump, so its handler returns straight to DINDEX's caller with the flags it made (DJNZ
| reads them through the add table's DINDEX) and an ENDEXPR there drops the caller's return address as it
| does in a destination's place. A string-array kind alone is called instead: it pops only the indices,
| and the value word it leaves on the evaluation stack is dropped here, so that a string-array element
| stored through DINDEX leaves the stack as it found it.
R_0469f8:
|@ check check_eval_push
	move.w	d7,-(a4)
	bsr.w	R_046792
	bsr.w	E_0469dc
	beq.w	E_042300
	bsr.w	E_042300
|@ check check_eval_pop
	addq.l	#2,a4
	rts
